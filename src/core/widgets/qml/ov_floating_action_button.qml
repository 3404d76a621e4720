import QtQuick
import QtQuick.Templates as T
import Orvanta.Widgets

// The floating action button of a standalone list page: 56 px, the accent colour, `icon` in white,
// `tooltip` as its accessible name. Place it yourself (bottom right, 16 px in).
T.Control {
    id: root

    property string icon: Icons.add
    property var pressAction: null
    property string tooltip: ""

    readonly property bool interactive: typeof pressAction === "function" && enabled

    function activate() {
        if (interactive)
            pressAction()
    }

    implicitWidth: 56
    implicitHeight: 56
    hoverEnabled: true
    focusPolicy: interactive ? Qt.StrongFocus : Qt.NoFocus
    scale: press.scale

    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.onPressAction: activate()

    Keys.onPressed: (event) => {
        if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return
        event.accepted = true
        activate()
    }

    OVPressFeedback {
        id: press
        down: mouse.pressed && mouse.containsMouse
    }

    background: Item {
        OVHoverGlow {
            radius: 16
            shown: root.hovered && root.interactive
        }
        Rectangle {
            objectName: "fabFill"
            anchors.fill: parent
            radius: 16
            color: root.interactive ? Theme.accent : Theme.border
        }
        OVFocusRing {
            radius: 20
            visible: root.visualFocus
        }
    }

    contentItem: Item {
        OVIcon {
            anchors.centerIn: parent
            text: root.icon
            color: Theme.text
        }
    }

    MouseArea {
        id: mouse
        parent: root
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.activate()
    }
}
