import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets
import Orvanta.Settings

// The backup: the last operation's message, the note on what a backup holds, and the export and
// import buttons, each busy only while its own operation runs.
ColumnLayout {
    id: section

    required property SettingsScreenController controller
    readonly property var screen: controller.state

    spacing: 12

    OVText {
        objectName: "dataError"
        Layout.fillWidth: true
        visible: section.screen.errorMessage !== ""
        text: section.screen.errorMessage
        textStyle: Theme.bodyMedium
        color: Theme.error
        wrapMode: Text.WordWrap
    }
    OVText {
        objectName: "dataSuccess"
        Layout.fillWidth: true
        visible: section.screen.successMessage !== ""
        text: section.screen.successMessage
        textStyle: Theme.bodyMedium
        color: Theme.success
        wrapMode: Text.WordWrap
    }
    OVText {
        objectName: "dataNote"
        Layout.fillWidth: true
        text: "Backups contain songs, setlists, and settings. Audio files are not included and must be re-linked after import."
        textStyle: Theme.bodyMedium
        color: Theme.secondaryText
        wrapMode: Text.WordWrap
    }
    OVButton {
        objectName: "exportBackupButton"
        Layout.fillWidth: true
        label: "Export Backup"
        icon: Icons.upload
        variant: OVButton.Secondary
        isLoading: section.screen.isExporting
        pressAction: () => section.controller.startExport()
    }
    OVButton {
        objectName: "importBackupButton"
        Layout.fillWidth: true
        label: "Import Backup"
        icon: Icons.download
        variant: OVButton.Secondary
        isLoading: section.screen.isImporting
        pressAction: () => section.controller.startImport()
    }
}
