import QtQuick
import Orvanta.Widgets

// The setlist's song selection and its Transition switch. The switch starts from the controller's
// `transitionsEnabled` and writes it back. While busy every control is disabled and the bar faded.
Item {
    id: root

    required property QtObject controller
    property bool busy: false
    property bool transitionEnabled: true

    implicitHeight: 48
    opacity: busy ? 0.45 : 1

    Component.onCompleted: transitionEnabled = controller.transitionsEnabled

    Row {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        OVIconButton {
            objectName: "livePreviousSongButton"
            icon: Icons.chevronLeft
            tooltip: "Previous song"
            pressAction: root.busy ? null : () => root.controller.jumpToPreviousSetlistSong()
        }
        OVIconButton {
            objectName: "liveNextSongButton"
            icon: Icons.chevronRight
            tooltip: "Next song"
            pressAction: root.busy ? null : () => root.controller.jumpToNextSetlistSong()
        }
    }
    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        OVText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Transition"
            textStyle: Theme.labelLarge
        }
        OVToggle {
            objectName: "liveTransitionSwitch"
            anchors.verticalCenter: parent.verticalCenter
            enabled: !root.busy
            value: root.transitionEnabled
            changeAction: (value) => {
                root.transitionEnabled = value
                root.controller.transitionsEnabled = value
            }
        }
    }
}
