import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Orvanta.Widgets
import Orvanta.Settings

// Tells of a newer release: its version, its notes (plain text, scrolling in a 200-high box) and a
// Download that hands the address to the system browser. Modal; a tap outside does not close it,
// Escape closes it like Close. It reports its closing to its model.
OVDialog {
    id: dialog

    required property DesktopUpdateDialogModel model

    objectName: "desktopUpdateDialog"
    closePolicy: T.Popup.CloseOnEscape
    width: Math.min(480, (parent ? parent.width : 528) - 48)
    header: null
    topPadding: 24

    onClosed: model.reportClosed()

    Connections {
        target: dialog.model
        function onCloseRequested() { dialog.close() }
    }

    contentItem: ColumnLayout {
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            OVIcon {
                objectName: "updateIcon"
                text: Icons.systemUpdate
                color: Theme.accent
            }
            OVText {
                objectName: "updateTitle"
                Layout.fillWidth: true
                text: "Update Available"
                textStyle: Theme.headlineSmall
            }
            OVIconButton {
                objectName: "updateCloseIcon"
                icon: Icons.close
                tooltip: "Close"
                iconSize: 20
                implicitWidth: 36
                implicitHeight: 36
                pressAction: () => dialog.close()
            }
        }

        Rectangle {
            objectName: "versionBadge"
            Layout.alignment: Qt.AlignLeft
            implicitWidth: badgeText.implicitWidth + 24
            implicitHeight: badgeText.implicitHeight + 8
            radius: height / 2
            color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.15)
            border.width: 1
            border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.4)
            OVText {
                id: badgeText
                objectName: "versionBadgeText"
                anchors.centerIn: parent
                text: dialog.model.versionLabel
                textStyle: Theme.labelLarge
                color: Theme.accent
            }
        }

        Rectangle {
            objectName: "releaseNotesBox"
            Layout.fillWidth: true
            Layout.preferredHeight: 200
            radius: Theme.inputRadius
            color: Theme.surface
            border.width: 1
            border.color: Theme.border
            clip: true

            Flickable {
                id: notesFlick
                objectName: "releaseNotesScroll"
                anchors.fill: parent
                anchors.margins: 12
                contentHeight: notes.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                OVText {
                    id: notes
                    objectName: "releaseNotes"
                    width: notesFlick.width
                    text: dialog.model.releaseNotes
                    textStyle: Theme.bodyMedium
                    color: Theme.secondaryText
                    wrapMode: Text.Wrap
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            OVButton {
                objectName: "updateCloseButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Close"
                variant: OVButton.Secondary
                pressAction: () => dialog.close()
            }
            OVButton {
                objectName: "updateDownloadButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Download"
                icon: Icons.download
                isLoading: dialog.model.opening
                pressAction: () => dialog.model.download()
            }
        }
    }
}
