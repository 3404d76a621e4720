import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets

// The name of a preset to save or rename. Confirm runs `action(text, done)`; the dialog closes when
// done reports no error, and otherwise stays open with the error's text under the field.
OVDialog {
    id: dialog

    property string confirmLabel: "Save"
    property string initialText: ""
    property var action: null
    property bool busy: false
    property string errorText: ""

    objectName: "preset-name-dialog"

    function confirm() {
        if (busy || typeof action !== "function") return
        busy = true
        errorText = ""
        action(nameText.text, (error) => {
            busy = false
            if (error === "") dialog.finish(true)
            else dialog.errorText = error
        })
    }

    OVTextController {
        id: nameText
        text: dialog.initialText
    }

    contentItem: ColumnLayout {
        spacing: 24

        OVTextField {
            objectName: "preset-name-field"
            Layout.fillWidth: true
            Layout.topMargin: 16
            controller: nameText
            label: "Preset Name"
            autofocus: true
            errorText: dialog.errorText
            submitAction: () => dialog.confirm()
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 12
            OVButton {
                objectName: "preset-dialog-cancel"
                label: "Cancel"
                variant: OVButton.Secondary
                pressAction: () => dialog.close()
            }
            OVButton {
                objectName: "preset-dialog-confirm"
                label: dialog.confirmLabel
                variant: OVButton.Primary
                isLoading: dialog.busy
                pressAction: () => dialog.confirm()
            }
        }
    }
}
