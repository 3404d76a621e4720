import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets

// Asks before a preset is deleted; Delete runs `action(done)` and closes when it succeeded.
OVDialog {
    id: dialog

    property string presetName
    property var action: null
    property bool busy: false
    property string errorText: ""

    objectName: "delete-preset-dialog"
    title: "Delete Preset"

    contentItem: ColumnLayout {
        spacing: 24

        OVText {
            objectName: "delete-preset-question"
            Layout.fillWidth: true
            Layout.topMargin: 16
            text: "Delete \"" + dialog.presetName + "\"?"
            textStyle: Theme.bodyLarge
            color: Theme.secondaryText
        }
        OVText {
            visible: dialog.errorText !== ""
            Layout.fillWidth: true
            text: dialog.errorText
            textStyle: Theme.bodySmall
            color: Theme.error
            wrapMode: Text.WordWrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 12
            OVButton {
                objectName: "delete-dialog-cancel"
                label: "Cancel"
                variant: OVButton.Secondary
                pressAction: () => dialog.close()
            }
            OVButton {
                objectName: "delete-dialog-confirm"
                label: "Delete"
                variant: OVButton.Destructive
                isLoading: dialog.busy
                pressAction: () => {
                    if (dialog.busy || typeof dialog.action !== "function") return
                    dialog.busy = true
                    dialog.action((error) => {
                        dialog.busy = false
                        if (error === "") dialog.finish(true)
                        else dialog.errorText = error
                    })
                }
            }
        }
    }
}
