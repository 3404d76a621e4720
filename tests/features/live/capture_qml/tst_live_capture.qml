import QtQuick
import QtTest
import Orvanta.Shell
import Orvanta.LiveCaptureTesting
import Orvanta.Testing

// The desktop live screen plays a stored song through the application's controller, transport,
// engine and mixer; only the output is a capture and the database a temporary file. The clicks are
// bursts whose length tells their kind; the backing file holds one impulse at its first frame,
// which must land on the first frame of the song's first click and nowhere else.
OrvantaTestCase {
    id: testCase
    name: "LiveCapture"
    width: 1280
    height: 800

    readonly property int beatFrames: 22050  // 120 BPM at 44,100 Hz

    function playOnce(countInBars) {
        LiveCapture.useSong(countInBars)
        const page = createTemporaryObject(RouteScreens.liveScreen, testCase.parent, { width: 1280, height: 800 })
        verify(page)
        compare(page.contextKind, "song")
        waitForRendering(page)
        const status = findChild(page, "liveStatus")
        verify(status)
        mouseClick(findChild(page, "livePlayStopButton"))
        tryVerify(() => status.text !== "Stopped", 10000, "the song never started")
        tryCompare(status, "text", "Stopped", 20000)
        const stoppedAt = LiveCapture.framesSinceMark
        page.destroy()
        // The recording runs on past the song's beats, with room for one click too many.
        const beats = 4 * (2 + countInBars)
        tryVerify(() => {
            const clicks = LiveCapture.clicks()
            return clicks.length > 0 && LiveCapture.framesSinceMark > clicks[0].frame + (beats + 1) * beatFrames
        }, 10000, "the recording did not run on past the song")
        return stoppedAt
    }

    // The first run of the playing screen builds what it draws (a long stall of the UI loop on a busy
    // machine, which would leave pulses unsounded); the check is about frames, so that happens first.
    function initTestCase() { playOnce(0) }

    function test_songClicksAndBackingLandOnTheirFrames_data() {
        return [
            { tag: "no count-in", countInBars: 0, kinds: "HNNNHNNN", songStart: 0 },
            { tag: "one count-in bar", countInBars: 1, kinds: "HNNNHNNNHNNN", songStart: 4 },
        ]
    }

    function test_songClicksAndBackingLandOnTheirFrames(data) {
        const skippedBefore = LiveCapture.skippedClicks
        const stoppedAt = playOnce(data.countInBars)
        const last = data.kinds.length - 1
        const clicks = LiveCapture.clicks()
        compare(LiveCapture.skippedClicks - skippedBefore, 0, "pulses reached too late to sound")
        compare(clicks.map(click => click.kind).join(""), data.kinds)
        const first = clicks[0].frame
        for (let k = 0; k < clicks.length; ++k) {
            const offset = clicks[k].frame - first - k * beatFrames
            verify(Math.abs(offset) <= 1, "click " + k + " is " + offset + " frames off its beat")
        }
        // Stopped once the last pulse has come, before a further one would be due.
        verify(stoppedAt > clicks[last - 1].frame && stoppedAt < clicks[last].frame + beatFrames,
               "stopped at frame " + stoppedAt)

        const impulses = LiveCapture.impulses()
        compare(impulses.length, 1, JSON.stringify(impulses))
        compare(impulses[0].frame, clicks[data.songStart].frame)
        fuzzyCompare(impulses[0].left, 0.4 - 0.25, 1e-6)
        fuzzyCompare(impulses[0].right, 0.4 - 0.25, 1e-6)
        fuzzyCompare(clicks[data.songStart].level, 0.4 - 0.25, 1e-6)
    }
}
