import QtQuick
import Orvanta.Widgets

// The handle that tops every bottom sheet: a 40 x 4 bar with 8 px above and below.
Item {
    implicitWidth: Theme.dragHandleWidth
    implicitHeight: Theme.dragHandleHeight + 16

    Rectangle {
        objectName: "dragHandleBar"
        anchors.centerIn: parent
        width: Theme.dragHandleWidth
        height: Theme.dragHandleHeight
        radius: 2
        color: Theme.mutedText
    }
}
