import QtQuick
import Orvanta.Widgets

// The large round Play/Stop button. Starting: an hourglass, not pressable; playing: stop, with a
// glow that swells and fades over 1500 ms each way; otherwise: play.
Item {
    id: root

    property bool playing: false
    property bool starting: false
    property var pressAction: null
    property real glowProgress: 0

    readonly property string label: starting ? "Starting..." : (playing ? "Stop" : "Play")
    readonly property bool interactive: !starting && typeof pressAction === "function"

    function activate() {
        if (interactive)
            pressAction()
    }

    implicitWidth: 96
    implicitHeight: 96

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: activate()

    SequentialAnimation {
        id: swell
        running: root.playing
        loops: Animation.Infinite
        NumberAnimation { target: root; property: "glowProgress"; from: 0; to: 1; duration: 1500 }
        NumberAnimation { target: root; property: "glowProgress"; from: 1; to: 0; duration: 1500 }
        onRunningChanged: if (!running) root.glowProgress = 0
    }

    Item {
        id: face
        anchors.fill: parent
        scale: mouse.pressed && root.interactive ? 0.96 : 1
        Behavior on scale { NumberAnimation { duration: Theme.stateDuration } }

        OVShadow {
            objectName: "playGlow"
            anchors.fill: parent
            radius: width / 2
            color: Theme.accent
            visible: root.playing
            opacity: 0.25 + 0.25 * root.glowProgress
            blur: 20 + 20 * root.glowProgress
        }
        Rectangle {
            objectName: "playFace"
            anchors.fill: parent
            radius: width / 2
            color: Theme.accent
            opacity: root.starting ? 0.6 : 1
        }
        OVIcon {
            objectName: "playIcon"
            anchors.centerIn: parent
            text: root.starting ? Icons.hourglassEmpty : (root.playing ? Icons.stop : Icons.play)
            size: 48
            color: Theme.text
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.activate()
    }

    OVToolTip {
        text: root.label
        shown: mouse.containsMouse
    }
}
