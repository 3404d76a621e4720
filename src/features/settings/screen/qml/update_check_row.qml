import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets

// The manual update check: an outlined button that turns into a spinner and "Checking..." while
// the check runs (no second press), and the answer below it; a found update's answer is a link to
// its download.
ColumnLayout {
    id: row

    property QtObject model: null
    readonly property bool checking: model !== null && model.checking
    readonly property bool hasDownload: model !== null && model.downloadUrl !== ""

    spacing: 8

    OVButton {
        id: button
        objectName: "checkForUpdatesButton"
        variant: OVButton.Secondary
        label: row.checking ? "Checking..." : "Check for Updates"
        pressAction: row.model && !row.checking ? () => row.model.checkForUpdates() : null
        contentItem: Row {
            spacing: 8
            Item {
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                OVIcon {
                    objectName: "checkIcon"
                    anchors.centerIn: parent
                    visible: !row.checking
                    text: Icons.refresh
                    size: 20
                    color: button.foreground
                }
                OVSpinner {
                    objectName: "checkSpinner"
                    anchors.centerIn: parent
                    visible: row.checking
                    size: 16
                    strokeWidth: 2
                    color: Theme.secondaryText
                }
            }
            OVText {
                objectName: "checkLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: button.label
                textStyle: Theme.labelLarge
                color: row.checking ? Theme.secondaryText : button.foreground
            }
        }
    }

    OVText {
        objectName: "updateResult"
        Layout.fillWidth: true
        visible: row.model !== null && row.model.resultText !== ""
        text: row.model ? row.model.resultText : ""
        textStyle: Theme.bodyMedium
        color: row.hasDownload ? Theme.success : Theme.secondaryText
        font: Qt.font({ family: textStyle.font.family, pixelSize: textStyle.font.pixelSize,
                        weight: textStyle.font.weight, underline: row.hasDownload })
        wrapMode: Text.WordWrap
        MouseArea {
            anchors.fill: parent
            enabled: row.hasDownload
            cursorShape: row.hasDownload ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: row.model.openDownload()
        }
    }
}
