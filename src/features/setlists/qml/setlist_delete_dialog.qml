import QtQuick
import Orvanta.Widgets

// Asks before a setlist is deleted: closes with true on Delete, false on Cancel.
OVDialog {
    id: dialog
    objectName: "setlistDeleteDialog"

    property string setlistTitle

    title: "Delete Setlist"

    contentItem: Column {
        spacing: 24
        OVText {
            objectName: "deleteQuestion"
            width: parent.width
            wrapMode: Text.Wrap
            text: "Delete \"" + dialog.setlistTitle + "\"? This cannot be undone."
            textStyle: Theme.bodyLarge
            color: Theme.secondaryText
        }
        Row {
            anchors.right: parent.right
            spacing: 12
            OVButton {
                objectName: "deleteDialogCancel"
                label: "Cancel"
                variant: OVButton.Secondary
                pressAction: () => dialog.finish(false)
            }
            OVButton {
                objectName: "deleteDialogConfirm"
                label: "Delete"
                variant: OVButton.Destructive
                pressAction: () => dialog.finish(true)
            }
        }
    }
}
