import QtQuick
import Orvanta.Widgets

// One bar of the expanded accent preview: its label ("Bar 3 (×2)") and a mark per beat in the
// level's colour with its letter. Shared by OVLoopExpandedAccentGrid and lists that build rows lazily.
Row {
    id: root

    property string label
    property var accents: []

    spacing: 4
    height: 16

    OVText {
        objectName: "expandedLabel"
        width: 80
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        font.family: Theme.fontSans
        font.pixelSize: 12
        font.weight: Font.Medium
        font.letterSpacing: 0.5
        color: Theme.secondaryText
    }

    Repeater {
        model: root.accents.length

        Rectangle {
            readonly property int level: root.accents[index]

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
