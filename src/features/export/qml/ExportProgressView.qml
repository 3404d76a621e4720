import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets

// A running export: the bar filled to the progress, the percentage in monospaced digits, Cancel.
ColumnLayout {
    id: view

    property var controller: null
    readonly property real progress: controller ? Math.max(0, Math.min(1, controller.progress)) : 0

    objectName: "exportProgressView"
    spacing: 16

    OVText {
        Layout.fillWidth: true
        text: "Exporting..."
        textStyle: Theme.headlineSmall
    }
    Rectangle {
        objectName: "exportProgressTrack"
        Layout.fillWidth: true
        implicitHeight: 8
        radius: 4
        color: Theme.border
        Rectangle {
            objectName: "exportProgressFill"
            width: parent.width * view.progress
            height: parent.height
            radius: 4
            color: Theme.accent
            visible: width > 0
        }
    }
    OVText {
        objectName: "exportPercent"
        text: view.controller ? view.controller.percentText : ""
        font.family: Theme.fontMono
        font.pixelSize: 16
        color: Theme.secondaryText
    }
    OVButton {
        objectName: "exportCancelButton"
        Layout.fillWidth: true
        label: "Cancel"
        variant: OVButton.Secondary
        fullWidth: true
        pressAction: view.controller ? () => view.controller.cancelExport() : null
    }
}
