import QtQuick
import Orvanta.Widgets

// The top of both layouts: the context header, the song info when a title is published, and the
// position row (meter and bar/beat status).
Column {
    id: root

    required property QtObject model

    spacing: 12

    OVText {
        objectName: "liveHeader"
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        text: root.model.header
        textStyle: Theme.labelSmall
        font.letterSpacing: 3
    }
    Column {
        width: root.width
        spacing: 4
        visible: root.model.showsSongInfo

        OVText {
            objectName: "liveSongPosition"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.model.songPosition
            textStyle: Theme.labelMedium
            color: Theme.mutedText
        }
        OVText {
            objectName: "liveSongTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.model.songTitle
            textStyle: Theme.headlineLarge
        }
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 16

        OVText {
            objectName: "liveMeter"
            anchors.verticalCenter: parent.verticalCenter
            text: root.model.meter
            font.family: Theme.fontMono
            font.pixelSize: 32
            font.weight: Font.Bold
            color: Theme.text
        }
        OVText {
            objectName: "liveStatus"
            anchors.verticalCenter: parent.verticalCenter
            text: root.model.status
            textStyle: Theme.titleMedium
            color: Theme.secondaryText
        }
    }
}
