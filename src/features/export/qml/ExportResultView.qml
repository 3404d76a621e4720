import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets

// The end of a run: "Export Complete" with its warnings and Save, or "Export Failed" with the
// message and Try Again (back to the options, choices kept).
ColumnLayout {
    id: view

    property var controller: null
    property bool failed: false

    readonly property color warningColor: "#FFFBBF24"

    objectName: failed ? "exportFailedView" : "exportCompleteView"
    spacing: 16

    RowLayout {
        spacing: 12
        OVIcon {
            objectName: "exportResultIcon"
            text: view.failed ? Icons.errorOutline : Icons.checkCircle
            size: 28
            color: view.failed ? Theme.error : Theme.success
        }
        OVText {
            objectName: "exportResultHeading"
            text: view.failed ? "Export Failed" : "Export Complete"
            textStyle: Theme.headlineSmall
        }
    }

    OVText {
        objectName: "exportFailureMessage"
        visible: view.failed
        Layout.fillWidth: true
        text: view.controller ? view.controller.message : ""
        textStyle: Theme.bodyMedium
        color: Theme.secondaryText
        wrapMode: Text.Wrap
    }

    Repeater {
        model: !view.failed && view.controller ? view.controller.warnings : []
        RowLayout {
            required property string modelData
            required property int index
            objectName: "exportWarning" + index
            Layout.fillWidth: true
            spacing: 8
            OVIcon {
                objectName: "exportWarningIcon"
                Layout.alignment: Qt.AlignTop
                text: Icons.warning
                size: 20
                color: view.warningColor
            }
            OVText {
                Layout.fillWidth: true
                text: modelData
                textStyle: Theme.bodyMedium
                wrapMode: Text.Wrap
            }
        }
    }

    OVButton {
        objectName: view.failed ? "exportTryAgainButton" : "exportSaveButton"
        Layout.fillWidth: true
        label: view.failed ? "Try Again" : "Save"
        icon: view.failed ? "" : Icons.save
        variant: view.failed ? OVButton.Secondary : OVButton.Primary
        fullWidth: true
        isLoading: !view.failed && view.controller ? view.controller.saving : false
        pressAction: !view.controller ? null
                     : view.failed ? () => view.controller.cancelExport() : () => view.controller.save()
    }
}
