import QtQuick
import Orvanta.Widgets

// A caption with a minus / value / plus row. It keeps no bounds: the owner decides what a press does
// and rebuilds it with the new `value`. An absent action disables its button.
Item {
    id: root

    property string label
    property int value: 0
    property var incrementAction: null
    property var decrementAction: null

    implicitWidth: caption.implicitWidth + minus.width + number.width + plus.width + 8
    implicitHeight: Math.max(caption.implicitHeight, minus.height)

    OVText {
        id: caption
        objectName: "stepperLabel"
        anchors.left: parent.left
        anchors.right: minus.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        textStyle: Theme.titleMedium
    }
    OVIconButton {
        id: minus
        objectName: "stepperDecrement"
        anchors.right: number.left
        anchors.verticalCenter: parent.verticalCenter
        icon: Icons.removeCircleOutline
        color: Theme.accent
        tooltip: "Decrease"
        pressAction: root.decrementAction
    }
    OVText {
        id: number
        objectName: "stepperValue"
        anchors.right: plus.left
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        horizontalAlignment: Text.AlignHCenter
        text: String(root.value)
        font.family: Theme.fontMono
        font.pixelSize: 24
        font.weight: Font.DemiBold
        color: Theme.text
    }
    OVIconButton {
        id: plus
        objectName: "stepperIncrement"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        icon: Icons.addCircleOutline
        color: Theme.accent
        tooltip: "Increase"
        pressAction: root.incrementAction
    }
}
