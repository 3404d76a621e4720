import QtQuick
import Orvanta.Widgets

// The placeholder of an empty list or pane: icon, title, optional message and, when both
// `actionLabel` and `action` are given, a primary button.
Item {
    id: root

    property string icon
    property string title
    property string message: ""
    property string actionLabel: ""
    property var action: null

    readonly property bool hasButton: actionLabel !== "" && typeof action === "function"

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 64

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.max(0, root.width - 64)

        OVIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.icon
            size: 48
            color: Theme.mutedText
        }
        Item { width: 1; height: 16 }
        OVText {
            objectName: "emptyTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.title
            textStyle: Theme.titleMedium
            color: Theme.secondaryText
        }
        Item { width: 1; height: 8; visible: root.message !== "" }
        OVText {
            objectName: "emptyMessage"
            width: parent.width
            visible: root.message !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.message
            textStyle: Theme.bodyMedium
        }
        Item { width: 1; height: 24; visible: root.hasButton }
        OVButton {
            objectName: "emptyAction"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.hasButton
            label: root.actionLabel
            pressAction: root.hasButton ? root.action : null
        }
    }
}
