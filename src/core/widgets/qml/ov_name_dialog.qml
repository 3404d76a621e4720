import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets

// Asks for a name: one text field (focused when the dialog opens, Enter submits), Cancel and Save.
// Submitting trims the text; a blank name keeps the dialog open, any other closes it with the name.
// Cancel, Escape and a tap outside give no result. Open it with OVDialogs.show(context, component,
// {title: "New Song", hint: "Song name", initialValue: ""}).
OVDialog {
    id: dialog

    property string initialValue: ""
    property string hint: ""

    objectName: "nameDialog"

    function submit() {
        const name = field.text.trim()
        if (name.length > 0)
            dialog.finish(name)
    }

    OVTextController {
        id: nameText
        text: dialog.initialValue
    }

    onOpened: field.input.forceActiveFocus()

    contentItem: ColumnLayout {
        spacing: 24

        OVTextField {
            id: field
            objectName: "nameField"
            Layout.fillWidth: true
            Layout.topMargin: 16
            controller: nameText
            hint: dialog.hint
            submitAction: () => dialog.submit()
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 12

            OVButton {
                objectName: "nameCancel"
                label: "Cancel"
                variant: OVButton.Secondary
                pressAction: () => dialog.close()
            }
            OVButton {
                objectName: "nameSave"
                label: "Save"
                pressAction: () => dialog.submit()
            }
        }
    }
}
