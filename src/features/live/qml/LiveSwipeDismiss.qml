import QtQuick

// The mobile swipe-up dismiss: the content follows an upward drag (never below rest); released past
// a fifth of the height or flicked upward faster than 300 px/s it runs off the top in 300 ms and
// the view closes, else it springs back. Disabled, it springs back and ignores drags.
Item {
    id: root

    required property QtObject model
    property bool enabled: true
    property var closeAction: null
    default property alias content: moved.data
    property real offset: 0
    property var _samples: []

    function _velocity() {
        if (_samples.length < 2)
            return 0
        const first = _samples[0]
        const last = _samples[_samples.length - 1]
        const seconds = (last.t - first.t) / 1000
        return seconds > 0 ? (last.y - first.y) / seconds : 0
    }
    function _springBack() {
        closing.stop()
        if (offset === 0)
            return
        spring.from = offset
        spring.restart()
    }

    onEnabledChanged: if (!enabled) _springBack()

    Item {
        id: moved
        objectName: "liveDismissTransform"
        width: root.width
        height: root.height
        y: root.offset
    }

    MouseArea {
        id: drag
        anchors.fill: parent
        z: -1
        preventStealing: true
        property real lastY: 0

        onPressed: (mouse) => {
            lastY = mouse.y
            root._samples = [{ t: Date.now(), y: mouse.y }]
        }
        onPositionChanged: (mouse) => {
            const change = mouse.y - lastY
            lastY = mouse.y
            const now = Date.now()
            // Only the last 100 ms count towards the release velocity.
            root._samples = root._samples.filter(s => now - s.t <= 100).concat([{ t: now, y: mouse.y }])
            if (!root.enabled || spring.running || closing.running)
                return
            root.offset = root.model.swipeOffset(root.offset, change)
        }
        onReleased: {
            const velocity = root._velocity()
            if (!root.enabled) {
                root._springBack()
            } else if (root.model.swipeCloses(root.offset, root.height, velocity)) {
                closing.from = root.offset
                closing.to = -root.height
                closing.restart()
            } else {
                root._springBack()
            }
        }
        onCanceled: root._springBack()
    }

    NumberAnimation {
        id: closing
        target: root
        property: "offset"
        duration: 300
        easing.type: Easing.InCubic
        onFinished: if (typeof root.closeAction === "function") root.closeAction()
    }
    NumberAnimation {
        id: spring
        target: root
        property: "offset"
        to: 0
        duration: 300
        easing.type: Easing.InOutCubic
        onFinished: root.offset = 0
    }
}
