import QtQuick
import QtTest
import Orvanta.Live
import Orvanta.LiveTesting
import Orvanta.Testing
import Orvanta.Widgets

// Under a GL renderer (Xvfb): the playing Play/Stop button's glow at the two ends of its swing and
// the halo of a dot lit high, on the desktop live page. The animations stand on the test's clock.
OrvantaTestCase {
    id: testCase
    name: "LiveGlGlows"
    width: 1280
    height: 800

    property var page: null
    property var rig: null

    Component {
        id: rigComponent
        LiveRig {}
    }
    Component {
        id: pageComponent
        LivePage {
            closeAction: () => {}
        }
    }

    function initTestCase() { AnimationClock.freeze() }
    function cleanupTestCase() { AnimationClock.release() }

    function open() {
        rig = createTemporaryObject(rigComponent, testCase)
        rig.usePractice({ bpm: 120, beatsPerBar: 4 })
        page = createTemporaryObject(pageComponent, testCase.parent, {
            controller: rig.controller, contextKind: "metronome", desktop: true, width: 1280, height: 800
        })
        verify(page)
        waitForRendering(page)
    }
    function item(name) {
        const found = findChild(page, name)
        verify(found, "no item " + name)
        return found
    }
    function shoot(label) {
        waitForRendering(page)
        const image = grabImage(page)
        image.save("live_gl_" + label + ".png")
        return image
    }
    function pixelAt(image, target, x, y) {
        const p = target.mapToItem(page, x, y)
        return image.pixel(Math.round(p.x), Math.round(p.y))
    }
    function violet(c) { return c.b - c.g }
    // How violet the page is along a ring `gap` px outside the button's circle (the mean of 16 points).
    function ringAround(image, button, gap) {
        let sum = 0
        for (let i = 0; i < 16; ++i) {
            const a = 2 * Math.PI * i / 16
            const r = button.width / 2 + gap
            sum += violet(pixelAt(image, button, button.width / 2 + r * Math.cos(a), button.height / 2 + r * Math.sin(a)))
        }
        return sum / 16
    }

    function test_playGlowSwingsBetweenItsEnds() {
        verify(GraphicsInfo.api !== GraphicsInfo.Software, "runs on a GL renderer")
        open()
        const button = item("livePlayStopButton")
        const stopped = shoot("play_stopped")
        rig.controller.togglePlayback()
        rig.settle()
        compare(button.label, "Stop")
        const rest = shoot("play_glow_low")
        compare(button.glowProgress, 0)
        AnimationClock.advance(1500)
        compare(button.glowProgress, 1)
        const full = shoot("play_glow_high")
        // Opacity 0.25, blur 20 at one end; 0.5, blur 40 at the other: the full swing is brighter
        // just outside the button and reaches further out.
        for (const gap of [6, 24]) {
            const none = ringAround(stopped, button, gap)
            const low = ringAround(rest, button, gap)
            const high = ringAround(full, button, gap)
            verify(high > low + 0.02, gap + " px out: swung " + high + " over resting " + low)
            verify(low >= none, gap + " px out: resting glow " + low + " over none " + none)
        }
        verify(ringAround(rest, button, 6) > ringAround(stopped, button, 6) + 0.02, "a glow at rest while playing")
        AnimationClock.advance(1500)
        compare(button.glowProgress, 0)
        rig.controller.togglePlayback()
        rig.settle()
        compare(button.glowProgress, 0)
        compare(item("playGlow").visible, false)
    }

    function test_dotLitHighGlows() {
        open()
        rig.controller.togglePlayback()
        rig.settle()
        const dots = item("liveBeatIndicator")
        const high = dots.dot(0)
        compare(high.level, OVAccent.High)
        compare(high.fade, 1)
        const image = shoot("high_dot")
        const unlit = dots.dot(2)
        // A few pixels outside the lit dot, the page is tinted; beside an unlit dot it is not.
        const beside = pixelAt(image, high, high.width + 3, high.height / 2)
        const besideUnlit = pixelAt(image, unlit, unlit.width + 3, unlit.height / 2)
        verify(violet(beside) > violet(besideUnlit) + 0.03, "halo " + beside + " / " + besideUnlit)
        rig.controller.togglePlayback()
        rig.settle()
    }
}
