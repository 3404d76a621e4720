import QtQuick
import QtQuick.Templates as T
import Orvanta.Widgets

// A selectable row of the lists. Controlled: a tap anywhere on it, or a key-down of Enter or Space
// while focused, calls `tapAction`; other keys, key-ups and repeats pass on. `trailing` is an
// optional component placed at the right end (the lists' item menu).
T.Control {
    id: root

    property string title
    property string subtitle
    property Component trailing: null
    property var tapAction: null
    property bool selected: false

    function activate() {
        if (typeof tapAction === "function")
            tapAction()
    }

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    scale: press.scale

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.selected: selected
    Accessible.onPressAction: activate()

    Keys.onPressed: (event) => {
        if (event.isAutoRepeat || (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)) {
            event.accepted = false
            return
        }
        event.accepted = true
        activate()
    }

    OVPressFeedback {
        id: press
        down: mouse.pressed && mouse.containsMouse
    }

    background: Item {
        OVHoverGlow {
            objectName: "hoverGlow"
            radius: box.radius
            shown: root.hovered
        }
        Rectangle {
            id: box
            objectName: "tileBox"
            anchors.fill: parent
            radius: 16
            color: root.selected ? Theme.surface : "transparent"
            border.width: 1
            border.color: root.selected ? Theme.accent : Theme.border
            Behavior on color {
                ColorAnimation { duration: Theme.stateDuration }
            }
            Behavior on border.color {
                ColorAnimation { duration: Theme.stateDuration }
            }
        }
        OVFocusRing {
            radius: box.radius + 4
            visible: root.visualFocus
        }
    }

    contentItem: Item {
        implicitWidth: barSlot.width + texts.implicitWidth + (trailingLoader.item ? trailingLoader.width + 8 : 0)
        implicitHeight: Math.max(texts.implicitHeight, selectionBar.height, trailingLoader.height)

        // The selection bar and its gap; both slide away over 150 ms when the tile is deselected.
        Item {
            id: barSlot
            width: root.selected ? 11 : 0
            height: parent.height
            clip: true
            Behavior on width {
                NumberAnimation { duration: Theme.stateDuration }
            }
            Rectangle {
                id: selectionBar
                objectName: "selectionBar"
                width: 3
                height: 32
                radius: 3
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.accent
                opacity: root.selected ? 1 : 0
                visible: opacity > 0
                Behavior on opacity {
                    NumberAnimation { duration: Theme.stateDuration }
                }
            }
        }
        Column {
            id: texts
            anchors.left: barSlot.right
            anchors.right: trailingLoader.item ? trailingLoader.left : parent.right
            anchors.rightMargin: trailingLoader.item ? 8 : 0
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            OVText {
                objectName: "tileTitle"
                width: parent.width
                text: root.title
                textStyle: Theme.bodyLarge
            }
            OVText {
                objectName: "tileSubtitle"
                width: parent.width
                text: root.subtitle
                textStyle: Theme.bodyMedium
                visible: root.subtitle !== ""
            }
        }
        Loader {
            id: trailingLoader
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.trailing
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        z: -1  // under the trailing component, so its own buttons keep their taps
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activate()
    }
}
