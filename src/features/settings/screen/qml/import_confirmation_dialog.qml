import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets

// Asks before a backup replaces the library: finishes true for "Replace All Data"; Cancel, a tap
// outside and Escape answer no.
OVDialog {
    id: dialog

    objectName: "importConfirmationDialog"
    title: "Import Backup"

    contentItem: ColumnLayout {
        spacing: 24

        OVText {
            objectName: "importConfirmationText"
            Layout.fillWidth: true
            Layout.topMargin: 16
            text: "This will replace all your songs, setlists, and presets with the data from the backup file. This cannot be undone."
            textStyle: Theme.bodyLarge
            color: Theme.secondaryText
            wrapMode: Text.WordWrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 12
            OVButton {
                objectName: "importCancelButton"
                label: "Cancel"
                variant: OVButton.Secondary
                pressAction: () => dialog.finish(false)
            }
            OVButton {
                objectName: "importReplaceButton"
                label: "Replace All Data"
                variant: OVButton.Destructive
                pressAction: () => dialog.finish(true)
            }
        }
    }
}
