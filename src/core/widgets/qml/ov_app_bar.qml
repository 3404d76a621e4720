import QtQuick
import Orvanta.Widgets

// The transparent bar on top of a standalone page: its title, then optional actions (icon buttons).
Item {
    id: bar

    property string title
    default property alias actions: actionRow.data

    implicitHeight: 64

    OVText {
        objectName: "appBarTitle"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: actionRow.left
        anchors.verticalCenter: parent.verticalCenter
        text: bar.title
        textStyle: Theme.titleLarge
    }
    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
    }
}
