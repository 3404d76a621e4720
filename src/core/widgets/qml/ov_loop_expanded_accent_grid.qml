import QtQuick
import Orvanta.Widgets

// A read-only preview of a song's bars in the order its loops repeat them, pass by pass, each with
// the accents it shows. `song` is the map described in accent_preview_song.h. Empty: nothing shown
// and no space taken. Marks of a long accent list run on in one line and are cut at the edge.
Column {
    id: root

    property var song: null
    readonly property var rows: song ? KitMath.expandedAccentRows(song) : []

    visible: rows.length > 0
    height: visible ? implicitHeight : 0
    spacing: 6
    clip: true

    OVText {
        objectName: "expandedCaption"
        text: "EXPANDED VIEW"
        font.family: Theme.fontSans
        font.pixelSize: 11
        font.weight: Font.DemiBold
        font.letterSpacing: 2
        color: Theme.mutedText
    }

    Repeater {
        model: root.rows.length

        Row {
            readonly property var row: root.rows[index]

            objectName: "expandedRow" + index
            spacing: 4
            height: 16

            OVText {
                objectName: "expandedLabel"
                width: 80
                anchors.verticalCenter: parent.verticalCenter
                text: parent.row.label
                font.family: Theme.fontSans
                font.pixelSize: 12
                font.weight: Font.Medium
                font.letterSpacing: 0.5
                color: Theme.secondaryText
            }

            Repeater {
                model: parent.row.accents.length

                Rectangle {
                    readonly property int level: parent.row.accents[index]

                    objectName: "expandedMark" + index
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    radius: 7
                    color: KitMath.accentColor(level)

                    OVText {
                        anchors.centerIn: parent
                        text: KitMath.accentLetter(parent.level)
                        font.family: Theme.fontSans
                        font.pixelSize: 8
                        font.weight: Font.Bold
                        color: Theme.text
                    }
                }
            }
        }
    }
}
