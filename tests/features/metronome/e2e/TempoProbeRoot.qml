import QtQuick
import Orvanta.App

// The restart test's root (no window): once the audio start-up has loaded the stored settings it
// prints the tempo it found, then changes it, and says so; the test then sends SIGTERM at once.
Item {
    readonly property bool started: !App.root.audioInit.loading
    readonly property var controller: App.entry("metronomeScreenControllerProvider")
    property bool reported: false

    onStartedChanged: report()
    Component.onCompleted: report()

    function report() {
        if (!started || reported) return
        reported = true
        console.info("probe: bpm " + controller.state.bpm)
        controller.setBpm(137)
        console.info("probe: set " + controller.state.bpm)
    }
}
