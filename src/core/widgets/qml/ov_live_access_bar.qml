import QtQuick
import Orvanta.App
import Orvanta.Widgets

// The floating round button that opens the live view, centred 24 px above the bottom inset of the
// stack it is placed in. A tap (not while busy) sets busy and awaits `openAction` (a function that may
// return a Promise); busy clears when it ends, either way. A failure is reported as an unhandled error.
// No keyboard activation.
Item {
    id: root

    property var openAction: null
    property real bottomInset: 0
    property bool busy: false

    // Callbacks of an action still running when the button has gone must not touch it.
    property var _alive: ({ value: true })

    function open() {
        if (busy || typeof openAction !== "function")
            return
        busy = true
        const alive = _alive
        const done = () => {
            if (alive.value)
                root.busy = false
        }
        const failed = (error) => {
            done()
            App.reportUnhandledError(error)
        }
        try {
            Promise.resolve(openAction()).then(done, failed)
        } catch (error) {
            failed(error)
        }
    }

    width: 56
    height: 56
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 24 + bottomInset
    scale: press.scale

    Accessible.role: Accessible.Button
    Accessible.name: busy ? "Saving changes\u2026" : "Open live view"
    Accessible.onPressAction: open()

    OVPressFeedback {
        id: press
        enabled: !root.busy
        down: mouse.pressed && !root.busy
    }

    OVShadow {
        objectName: "accessGlow"
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.25)
        blur: 20
        spread: -4
    }
    Rectangle {
        objectName: "accessCircle"
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, root.busy ? 0.6 : 1)
    }
    OVIcon {
        objectName: "accessPlay"
        anchors.centerIn: parent
        visible: !root.busy
        text: Icons.play
        size: 28
        color: Theme.text
    }
    OVSpinner {
        objectName: "accessSpinner"
        anchors.centerIn: parent
        visible: root.busy
        size: 22
        strokeWidth: 2.5
        color: Theme.text
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        cursorShape: root.busy ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: root.open()
    }

    Component.onDestruction: _alive.value = false
}
