import QtQuick
import Orvanta.Widgets

// One live event: its kind's icon, the bar label as a pill when the event has one, and the prefix
// with the event's text, all in the row's colour, on one line cut with an ellipsis.
Item {
    id: root

    property var event: ({})
    property color color: Theme.accent
    property string prefix: ""

    function iconOf(kind) {
        switch (kind) {
        case "intervalStep": return Icons.trendingUp
        case "songMarker": return Icons.bookmark
        case "loop": return Icons.replay
        }
        return Icons.speed
    }

    implicitHeight: 28
    implicitWidth: icon.width + pill.width + description.implicitWidth + 16

    OVIcon {
        id: icon
        objectName: "eventIcon"
        anchors.verticalCenter: parent.verticalCenter
        text: root.iconOf(root.event.kind)
        size: 18
        color: root.color
    }
    Rectangle {
        id: pill
        objectName: "eventBarLabel"
        readonly property bool shown: root.event.barLabel !== undefined && root.event.barLabel !== null
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: shown
        width: shown ? Math.min(pillText.implicitWidth + 12, 72) : 0
        height: 20
        radius: 10
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.15)

        OVText {
            id: pillText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, 60)
            text: pill.shown ? String(root.event.barLabel) : ""
            textStyle: Theme.labelSmall
            color: root.color
        }
    }
    OVText {
        id: description
        objectName: "eventText"
        anchors.left: pill.right
        anchors.leftMargin: pill.shown ? 8 : 0
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: root.prefix + (root.event.text || "")
        textStyle: Theme.bodyMedium
        color: root.color
    }
}
