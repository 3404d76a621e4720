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

        OVExpandedAccentRow {
            objectName: "expandedRow" + index
            label: root.rows[index].label
            accents: root.rows[index].accents
        }
    }
}
