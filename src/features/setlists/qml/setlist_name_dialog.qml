import QtQuick
import Orvanta.Widgets

// Asks for a setlist's name: Save (or Enter) closes with the trimmed text, and does nothing while
// that is empty; Cancel, Escape or a tap outside close without a result.
OVDialog {
    id: dialog
    objectName: "setlistNameDialog"

    property string initialValue: ""

    function submit() {
        const name = nameText.text.trim()
        if (name.length > 0)
            finish(name)
    }

    onOpened: field.input.forceActiveFocus()

    OVTextController {
        id: nameText
        text: dialog.initialValue
    }

    contentItem: Column {
        spacing: 24
        OVTextField {
            id: field
            objectName: "setlistNameField"
            width: parent.width
            controller: nameText
            hint: "Setlist name"
            submitAction: () => dialog.submit()
        }
        Row {
            anchors.right: parent.right
            spacing: 12
            OVButton {
                objectName: "nameDialogCancel"
                label: "Cancel"
                variant: OVButton.Secondary
                pressAction: () => dialog.close()
            }
            OVButton {
                objectName: "nameDialogSave"
                label: "Save"
                pressAction: () => dialog.submit()
            }
        }
    }
}
