import QtQuick
import Orvanta.Widgets

// The shared press feedback: progress c runs linearly at 150 ms for the full way, towards 1 while
// `down` (and `enabled`), back to 0 otherwise; the drawn scale is 1 - 0.04 * E(c). A release mid-press
// runs back from where it stands, so it retraces the same path.
QtObject {
    id: feedback

    property bool down: false
    property bool enabled: true
    property real progress: 0
    readonly property real scale: KitMath.pressScale(progress)

    property NumberAnimation _run: NumberAnimation {
        target: feedback
        property: "progress"
    }

    function _runTo(to) {
        _run.stop()
        const duration = KitMath.pressTravelMs(progress, to)
        if (duration <= 0) {
            progress = to
            return
        }
        _run.from = progress
        _run.to = to
        _run.duration = duration
        _run.start()
    }

    onDownChanged: _runTo(down && enabled ? 1 : 0)
    onEnabledChanged: if (!enabled) _runTo(0)
}
