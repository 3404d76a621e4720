import QtQuick
import Orvanta.Widgets

// One transition step: its title and subtitle, then Move step up / down (enabled, and drawn in the
// accent, by position), Edit step and Delete step (at once, without a question).
Item {
    id: tile

    property string title
    property string subtitle
    property int position: 0
    property int count: 0
    property var moveUpAction: null
    property var moveDownAction: null
    property var editAction: null
    property var deleteAction: null

    readonly property bool canMoveUp: position > 0
    readonly property bool canMoveDown: position < count - 1

    implicitHeight: Math.max(texts.implicitHeight + 16, 56)

    Column {
        id: texts
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.right: buttons.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        OVText {
            objectName: "stepTitle"
            width: parent.width
            text: tile.title
            textStyle: Theme.bodyLarge
        }
        OVText {
            objectName: "stepSubtitle"
            width: parent.width
            text: tile.subtitle
            textStyle: Theme.bodyMedium
            color: Theme.secondaryText
        }
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        OVIconButton {
            objectName: "moveStepUp"
            icon: Icons.arrowUpward
            tooltip: "Move step up"
            color: Theme.accent
            pressAction: tile.canMoveUp ? tile.moveUpAction : null
        }
        OVIconButton {
            objectName: "moveStepDown"
            icon: Icons.arrowDownward
            tooltip: "Move step down"
            color: Theme.accent
            pressAction: tile.canMoveDown ? tile.moveDownAction : null
        }
        OVIconButton {
            objectName: "editStep"
            icon: Icons.edit
            tooltip: "Edit step"
            pressAction: tile.editAction
        }
        OVIconButton {
            objectName: "deleteStep"
            icon: Icons.trash
            tooltip: "Delete step"
            pressAction: tile.deleteAction
        }
    }
}
