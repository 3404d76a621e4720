import QtQuick
import QtQuick.Templates as T
import Orvanta.Widgets

// The on/off switch. Controlled: a tap, or Space / Enter while focused (a held key repeats), calls
// `changeAction` with the negated `value`; the toggle stays drawn as `value` until its owner rebuilds it.
T.Control {
    id: root

    property bool value: false
    property var changeAction: null

    function activate() {
        if (typeof changeAction === "function")
            changeAction(!value)
    }

    implicitWidth: 52
    implicitHeight: 28
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.CheckBox
    Accessible.name: "Toggle"
    Accessible.checkable: true
    Accessible.checked: value
    Accessible.onToggleAction: activate()
    Accessible.onPressAction: activate()

    Keys.onPressed: (event) => {
        if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return
        event.accepted = true
        activate()
    }
    Keys.onReleased: (event) => {
        event.accepted = event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    }

    background: Item {
        OVHoverGlow {
            objectName: "hoverGlow"
            radius: track.radius
            shown: root.hovered
        }
        OVShadow {
            objectName: "onGlow"
            anchors.fill: parent
            radius: track.radius
            color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.25)
            blur: 12
            spread: -2
            opacity: root.value ? 1 : 0
            visible: opacity > 0
            Behavior on opacity {
                NumberAnimation { duration: Theme.stateDuration; easing: KitMath.easeOutCurve }
            }
        }
        OVShadow {
            objectName: "focusGlow"
            anchors.fill: parent
            radius: track.radius
            color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.25)
            blur: 8
            visible: root.activeFocus
        }
        Rectangle {
            id: track
            objectName: "toggleTrack"
            anchors.fill: parent
            radius: height / 2
            color: root.value ? Theme.accent : Theme.raisedSurface
            border.width: root.activeFocus ? 2 : 0
            border.color: Theme.lightAccent
            Behavior on color {
                ColorAnimation { duration: Theme.stateDuration; easing: KitMath.easeOutCurve }
            }
        }
    }

    contentItem: Item {
        Rectangle {
            id: knob
            objectName: "toggleKnob"
            width: 22
            height: 22
            radius: 11
            y: 3
            x: root.value ? root.width - width - 3 : 3
            color: root.value ? Theme.text : Theme.mutedText
            Behavior on x {
                NumberAnimation { duration: Theme.stateDuration; easing: KitMath.easeOutCurve }
            }
            Behavior on color {
                ColorAnimation { duration: Theme.stateDuration; easing: KitMath.easeOutCurve }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activate()
    }
}
