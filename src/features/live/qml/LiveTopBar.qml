import QtQuick
import Orvanta.Widgets

// The mobile portrait top bar: the drag handle centred, the exit button at the right end.
Item {
    property alias allowed: exit.allowed
    property alias closeAction: exit.closeAction

    implicitHeight: 48

    OVDragHandle {
        objectName: "liveDragHandle"
        anchors.centerIn: parent
    }
    LiveExitButton {
        id: exit
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
    }
}
