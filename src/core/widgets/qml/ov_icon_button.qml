import QtQuick
import QtQuick.Templates as T
import Orvanta.Widgets

// A round 48 px icon button (the toolkit's icon button): `icon` in `color`, `pressAction` or
// disabled, `tooltip` as its accessible name and hover tip.
T.Control {
    id: root

    property string icon
    property var pressAction: null
    property string tooltip: ""
    property color color: Theme.secondaryText
    property int iconSize: Theme.iconSize

    readonly property bool interactive: typeof pressAction === "function" && enabled

    function activate() {
        if (interactive)
            pressAction()
    }

    implicitWidth: 48
    implicitHeight: 48
    hoverEnabled: true
    focusPolicy: interactive ? Qt.StrongFocus : Qt.NoFocus

    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.onPressAction: activate()

    Keys.onPressed: (event) => {
        if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return
        event.accepted = true
        activate()
    }

    background: Rectangle {
        radius: width / 2
        color: root.interactive && (mouse.containsMouse || root.visualFocus) ? Qt.rgba(1, 1, 1, mouse.pressed ? 0.12 : 0.08)
                                                                               : "transparent"
    }

    contentItem: Item {
        OVIcon {
            anchors.centerIn: parent
            text: root.icon
            size: root.iconSize
            color: root.interactive ? root.color : Theme.mutedText
            opacity: root.interactive ? 1 : 0.6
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

    // Built at the first hover (a page shows many of these buttons, and few are ever hovered).
    readonly property T.ToolTip tip: _tip
    property T.ToolTip _tip: null
    Component {
        id: tipComponent
        OVToolTip {
            text: root.tooltip
            shown: root.tooltip !== "" && mouse.containsMouse
        }
    }
    Connections {
        target: mouse
        enabled: root._tip === null
        function onContainsMouseChanged() {
            if (mouse.containsMouse && root.tooltip !== "")
                root._tip = tipComponent.createObject(root)
        }
    }
}
