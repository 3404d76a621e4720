import QtQuick
import QtQuick.Templates as T
import Orvanta.Widgets

// A section title: icon, upper-case title and, only with `toggleAction`, a chevron that turns down
// while `expanded`. With `toggleAction` it is a button (tap anywhere, or a key-down of Enter or Space)
// announced "Collapse <title>" / "Expand <title>"; without it a plain title.
T.Control {
    id: root

    property string icon
    property string title
    property bool expanded: false
    property var toggleAction: null

    readonly property bool togglable: typeof toggleAction === "function"

    function activate() {
        if (togglable)
            toggleAction()
    }

    focusPolicy: togglable ? Qt.StrongFocus : Qt.NoFocus
    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(48, row.implicitHeight) + 4 + 1

    Accessible.role: togglable ? Accessible.Button : Accessible.StaticText
    Accessible.name: togglable ? (expanded ? "Collapse " : "Expand ") + title : title
    Accessible.focusable: togglable
    Accessible.onPressAction: activate()

    Keys.onPressed: (event) => {
        if (!togglable || event.isAutoRepeat
                || (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)) {
            event.accepted = false
            return
        }
        event.accepted = true
        activate()
    }

    contentItem: Item {
        Row {
            id: row
            width: parent.width
            height: Math.max(48, implicitHeight)
            spacing: 8
            OVIcon {
                anchors.verticalCenter: parent.verticalCenter
                text: root.icon
                size: 20
                color: Theme.secondaryText
                visible: root.icon !== ""
            }
            OVText {
                objectName: "sectionTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (root.icon !== "" ? 28 : 0) - (chevron.visible ? 28 : 0)
                text: root.title.toUpperCase()
                font.family: Theme.fontSans
                font.pixelSize: 11
                font.weight: Font.DemiBold
                font.letterSpacing: 2
                color: Theme.mutedText
            }
            OVIcon {
                id: chevron
                objectName: "sectionChevron"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.togglable
                text: Icons.chevronRight
                size: 20
                color: Theme.mutedText
                rotation: root.expanded ? 90 : 0
                Behavior on rotation {
                    NumberAnimation { duration: Theme.stateDuration; easing: KitMath.easeOutCurve }
                }
            }
        }
        Rectangle {
            objectName: "sectionRule"
            anchors.top: row.bottom
            anchors.topMargin: 4
            width: parent.width
            height: 1
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 0.5; color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.25) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        OVFocusRing {
            visible: root.visualFocus
            radius: 8
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.togglable
        cursorShape: root.togglable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.activate()
    }
}
