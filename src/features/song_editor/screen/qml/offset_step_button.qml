import QtQuick
import Orvanta.Widgets

// A small outlined button with its label in the accent colour: the offset's steps.
Rectangle {
    id: root

    property string label
    property var pressAction: null

    implicitWidth: Math.max(56, text.implicitWidth + 20)
    implicitHeight: 40
    radius: Theme.outlinedButtonRadius
    color: tap.pressed ? Theme.accentGlow : "transparent"
    border.width: 1
    border.color: Theme.border
    scale: tap.pressed ? 0.96 : 1
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: activate()

    function activate() {
        if (typeof pressAction === "function")
            pressAction()
    }

    Behavior on scale {
        NumberAnimation { duration: 150 }
    }

    OVText {
        id: text
        anchors.centerIn: parent
        text: root.label
        textStyle: Theme.labelLarge
        color: Theme.accent
    }
    TapHandler {
        id: tap
        onTapped: root.activate()
    }
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            root.activate()
            event.accepted = true
        }
    }
    OVFocusRing {
        visible: root.activeFocus
        radius: root.radius + 4
    }
}
