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
        return playContext("song", 4 * (2 + countInBars))
    }

    // Plays what the live view context names to its end; the recording runs on past `beats` beats.
    function playContext(kind, beats) {
        const page = createTemporaryObject(RouteScreens.liveScreen, testCase.parent, { width: 1280, height: 800 })
        verify(page)
        compare(page.contextKind, kind)
        waitForRendering(page)
        const status = findChild(page, "liveStatus")
        verify(status)
        mouseClick(findChild(page, "livePlayStopButton"))
        tryVerify(() => status.text !== "Stopped", 10000, "the song never started")
        tryCompare(status, "text", "Stopped", 20000)
        const stoppedAt = LiveCapture.framesSinceMark
        page.destroy()
        // The recording runs on past the song's beats, with room for one click too many.
        tryVerify(() => {
            const clicks = LiveCapture.clicks()
            return clicks.length > 0 && LiveCapture.framesSinceMark > clicks[0].frame + (beats + 1) * beatFrames
        }, 10000, "the recording did not run on past the beats")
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

    // Two 2-bar songs back to back: song A's last click sounds whole while song B starts at once, on
    // its own grid with its backing on its first click. Song A's backing plays until its last click
    // has sounded (200 ms after its pulse), so its impulse 100 ms after that pulse sounds and the one
    // 300 ms after does not. Song B may start within song A's last burst: every burst is checked
    // for its whole length, whatever sounds with it.
    function test_aSetlistSongsLastClickRingsOutWhileTheNextSongStartsOnItsFrames() {
        const skippedBefore = LiveCapture.skippedClicks
        const lastPulse = 7 * beatFrames
        LiveCapture.useSetlist([0, lastPulse + 4410, lastPulse + 13230])
        playContext("setlist", 17)
        compare(LiveCapture.skippedClicks - skippedBefore, 0, "pulses reached too late to sound")

        const clicks = LiveCapture.clicks()
        const a = clicks[0].frame
        const impulses = LiveCapture.impulses().map(impulse => impulse.frame)
        const b = impulses.find(frame => frame > a + lastPulse && frame !== a + lastPulse + 4410)
        verify(b !== undefined, JSON.stringify(impulses))
        compare(impulses.sort((x, y) => x - y), [a, a + lastPulse + 4410, b].sort((x, y) => x - y))

        const lengths = { H: 96, N: 64 }
        const expected = []
        for (const start of [a, b])
            for (let k = 0; k < 8; ++k) expected.push({ frame: start + k * beatFrames, kind: k % 4 === 0 ? "H" : "N" })
        for (const click of expected) {
            verify(LiveCapture.lowestLevel(click.frame, lengths[click.kind]) >= 0.4 - 0.25 - 1e-6,
                   click.kind + " click at " + click.frame + " is not whole")
        }
        // Nothing starts anywhere else; a burst that overlaps no other has its own length. (The
        // backing's impulse 100 ms after the last pulse is a sound of its own, checked above.)
        const merged = b < a + lastPulse + lengths.N
        const starts = expected.map(click => click.frame)
        const bursts = clicks.filter(click => click.frame !== a + lastPulse + 4410)
        for (const click of bursts) {
            verify(starts.includes(click.frame), "a sound at frame " + click.frame + " " + JSON.stringify(starts))
            if (!merged || click.frame !== a + lastPulse)
                compare(click.kind, expected.find(e => e.frame === click.frame).kind)
        }
        compare(bursts.length, merged ? 15 : 16)
    }
}
