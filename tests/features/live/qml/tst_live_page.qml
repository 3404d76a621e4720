import QtQuick
import QtTest
import Orvanta.Live
import Orvanta.LiveTesting
import Orvanta.Testing

// The live page over the real controller, transport and click engine on the fake engine; the test
// fires the pulses and moves the virtual clocks through the rig. Runs on both variants.
OrvantaTestCase {
    id: testCase
    name: "LivePage"
    width: 1280
    height: 915  // room for the 412 x 915 portrait

    readonly property bool desktop: Fakes.variant === "desktop"
    property int closed: 0
    property var page: null
    property var rig: null

    Component {
        id: rigComponent
        LiveRig {}
    }
    Component {
        id: pageComponent
        LivePage {
            closeAction: () => testCase.closed++
        }
    }

    function open(kind, width, height) {
        closed = 0
        if (page) page.destroy()
        page = createTemporaryObject(pageComponent, testCase.parent, {
            controller: rig.controller, contextKind: kind, desktop: testCase.desktop,
            width: width || 1280, height: height || 800
        })
        verify(page)
        waitForRendering(page)
        return page
    }
    function cleanup() {
        page = null
        AnimationClock.release()  // when a test froze it
    }
    function useRig() {
        rig = createTemporaryObject(rigComponent, testCase)
        return rig
    }
    function item(name) {
        const found = findChild(page, name)
        verify(found, "no item " + name)
        return found
    }
    function textOf(name) { return item(name).text }
    function shown(name) {
        const found = findChild(page, name)
        if (!found) return false
        for (let i = found; i && i !== page; i = i.parent)
            if (!i.visible) return false
        return true
    }
    function shoot(label) {
        waitForRendering(page)
        const image = grabImage(page)
        image.save("live_" + Fakes.variant + "_" + page.width + "x" + page.height + "_" + label + ".png")
        return image
    }
    function play() {
        mouseClick(item("livePlayStopButton"))
        rig.settle()
    }

    function test_countInSongThenStop() {
        useRig().holdStart()
        rig.useSong({ title: "Opener", countInBars: 2, bars: 4 })
        if (desktop) open("song")
        else open("song", 412, 915)  // the mobile exit button sits in the portrait top bar
        compare(textOf("liveHeader"), "LIVE \u2013 SONG")
        mouseClick(item("livePlayStopButton"))
        compare(item("livePlayStopButton").label, "Starting...")
        compare(item("livePlayStopButton").Accessible.name, "Starting...")
        mouseClick(item("livePlayStopButton"))  // not pressable while starting
        rig.releaseStart()
        compare(item("livePlayStopButton").label, "Stop")
        compare(textOf("liveTransitionMessage"), "Count-in: 2 bars")
        verify(shown("liveTransitionMessage"))
        verify(!shown("liveBpmDisplay"))
        compare(textOf("liveStatus"), "Bar -2 \u00b7 Beat 1")
        compare(textOf("liveSongPosition"), "0 / 0")
        compare(textOf("liveSongTitle"), "Opener")
        shoot("count_in")
        compare(rig.pulses(4), 4)
        compare(textOf("liveTransitionMessage"), "Count-in: 1 bar")
        compare(textOf("liveStatus"), "Bar -1 \u00b7 Beat 1")
        compare(rig.pulses(4), 4)
        verify(!shown("liveTransitionMessage"))
        verify(shown("liveBpmDisplay"))
        compare(textOf("liveStatus"), "Bar 1 \u00b7 Beat 1")

        // Nothing closes it while it plays.
        const exit = item("liveExitButton")
        compare(exit.tooltip, "Stop playback to close live view")
        mouseClick(exit)
        keyClick(Qt.Key_Escape)
        keyClick(Qt.Key_Back)
        compare(closed, 0)
        compare(page.canExit, false)

        if (desktop) {
            keyClick(Qt.Key_Space)
        } else {
            mouseClick(item("livePlayStopButton"))
        }
        rig.settle()
        compare(textOf("liveStatus"), "Stopped")
        compare(item("livePlayStopButton").label, "Play")
        compare(exit.tooltip, "Close live view")
        if (desktop) {
            keyClick(Qt.Key_Escape)
            compare(closed, 1)
        }
        mouseClick(exit)
        compare(closed, desktop ? 2 : 1)
        keyClick(Qt.Key_Back)
        compare(closed, desktop ? 3 : 2)
    }

    function test_firstPulseOfEachBeatLightsItsDotAndPulsesTheTempo() {
        useRig().usePractice({ bpm: 120, beatsPerBar: 4, pulses: 2 })
        open("metronome")
        compare(textOf("liveHeader"), "LIVE \u2013 METRONOME")
        verify(!shown("liveSongTitle"))
        const dots = item("liveBeatIndicator")
        compare(dots.dotCount, 4)
        let beatPulses = 0
        page.model.beatPulse.connect(function() { beatPulses++ })
        const tempo = item("liveBpmDisplay")
        play()  // the first pulse sounds as the start completes
        compare(textOf("liveStatus"), "Bar 1 \u00b7 Beat 1")
        verify(dots.dot(0).fade > 0)
        // Seven more pulses: beats 2 to 4 each light on their first pulse only.
        const lit = []
        for (let i = 0; i < 7; ++i) {
            rig.pulses(1)
            lit.push(textOf("liveStatus"))
        }
        compare(lit, ["Bar 1 \u00b7 Beat 1", "Bar 1 \u00b7 Beat 2", "Bar 1 \u00b7 Beat 2", "Bar 1 \u00b7 Beat 3",
                      "Bar 1 \u00b7 Beat 3", "Bar 1 \u00b7 Beat 4", "Bar 1 \u00b7 Beat 4"])
        verify(dots.dot(3).fade > 0)
        tryVerify(() => tempo.progress > 0, 1000, "the tempo pulses")
        compare(beatPulses, 4)  // the first pulse of every beat, the start's included
    }

    function test_setlistStepsAndTheEndOfTheSetlist() {
        useRig().useAbSetlist()
        open("setlist", 412, 915)
        compare(textOf("liveHeader"), "LIVE – SETLIST")
        verify(shown("liveSetlistBar"))
        compare(item("liveTransitionSwitch").value, true)
        play()  // song A waits at its manual step
        compare(textOf("liveManualMessage"), "Press Play to continue")
        verify(shown("liveManualMessage"))
        verify(shown("liveBpmDisplay"))
        verify(shown("liveBeatIndicator"))
        verify(!shown("liveTransitionMessage"))
        compare(textOf("liveSongPosition"), "1 / 2")
        compare(page.canExit, false)
        compare(item("liveSetlistBar").opacity, 0.45)
        shoot("manual_wait")
        page.width = 915
        page.height = 412
        waitForRendering(page)
        verify(!shown("liveManualMessage"), "landscape has no manual message")
        verify(shown("liveBpmDisplay"))
        shoot("manual_wait")
        page.width = 412
        page.height = 915
        play()  // song A
        rig.pulses(1)
        compare(textOf("liveTransitionMessage"), "Pause: 00:03")
        compare(textOf("liveSongPosition"), "2 / 2")
        shoot("pause")
        rig.run(1000)
        compare(textOf("liveTransitionMessage"), "Pause: 00:02")
        rig.run(1000)
        compare(textOf("liveTransitionMessage"), "Pause: 00:01")
        rig.run(1000)
        compare(textOf("liveTransitionMessage"), "Count-in: 1 bar")
        rig.pulses(10)
        rig.settle()
        compare(textOf("liveTransitionMessage"), "Setlist complete")
        verify(shown("liveTransitionMessage"))
        compare(page.canExit, true)
        compare(item("liveSetlistBar").opacity, 1)
        shoot("setlist_complete")
        mouseClick(item("liveExitButton"))
        compare(closed, 1)

        // Chosen while stopped: the position and the song's tempo.
        mouseClick(item("livePreviousSongButton"))
        compare(textOf("liveSongPosition"), "1 / 2")
        compare(item("liveBpmDisplay").bpm, 120)
        mouseClick(item("liveNextSongButton"))
        compare(textOf("liveSongPosition"), "2 / 2")
        compare(item("liveBpmDisplay").bpm, 60)
    }

    function test_transitionSwitchWritesTheControllerAndIsOffWhilePlaying() {
        useRig().useAbSetlist()
        open("setlist", 412, 915)
        mouseClick(item("liveTransitionSwitch"))
        compare(rig.controller.transitionsEnabled, false)
        compare(item("liveTransitionSwitch").value, false)
        play()  // without transitions song A starts at once
        compare(textOf("liveStatus"), "Bar 1 · Beat 1")
        verify(!item("liveTransitionSwitch").enabled)
        mouseClick(item("liveTransitionSwitch"))
        compare(rig.controller.transitionsEnabled, false)
    }

    function test_practiceIntervalCountdownsAndTheNextStep() {
        useRig().usePractice({ bpm: 120, interval: 10, step: 5, max: 30 })
        open("metronome", 412, 915)
        compare(findChild(page, "nextEvent0"), null)
        play()
        compare(textOf("liveIntervalCountdown"), "Interval: 00:10")
        compare(textOf("liveTotalCountdown"), "Total: 00:30")
        rig.run(1000)
        compare(textOf("liveIntervalCountdown"), "Interval: 00:09")
        compare(textOf("liveTotalCountdown"), "Total: 00:29")
        compare(findChild(item("nextEvent0"), "eventText").text, "Next: Interval → 125 BPM")
        compare(findChild(item("nextEvent0"), "eventText").color, Qt.color("#6b6b88"))
        shoot("practice")
        rig.run(8900)
        compare(item("liveBpmDisplay").bpm, 120)
        rig.run(200)
        compare(item("liveBpmDisplay").bpm, 125)
        compare(textOf("liveStatus"), "Bar 1 · Beat 1")  // the step lands on a downbeat
    }

    function test_songEventsAtTheirBars() {
        // The dots fade on the test's clock, so the downbeat's dot is still lit in the shot however
        // late a slow build draws it.
        AnimationClock.freeze()
        useRig().useSong({ bars: 4, beatsPerBar: 4, tempoChanges: [{ bar: 3, bpm: 140, beatsPerBar: 3, beatUnit: 4 }],
                           markers: [{ bar: 3, label: "Chorus" }] })
        open("song")
        play()
        compare(findChild(item("nextEvent0"), "eventText").text, "Next: Tempo → 140 BPM (3/4)")
        compare(findChild(item("nextEvent1"), "eventText").text, "Next: Chorus")
        rig.pulses(8)  // bar 3's downbeat
        compare(textOf("liveStatus"), "Bar 3 · Beat 1")
        compare(item("liveBpmDisplay").bpm, 140)
        compare(item("liveBeatIndicator").dotCount, 3)
        const current = findChild(item("currentEvent0"), "eventText")
        compare(current.text, "Tempo → 140 BPM (3/4)")
        compare(current.color, Qt.color("#9b5dff"))
        compare(findChild(item("currentEvent0"), "eventBarLabel").visible, true)
        compare(findChild(item("currentEvent1"), "eventText").text, "Chorus")
        compare(findChild(page, "nextEvent0"), null)
        const image = shoot("bar3_events")
        const dot = item("liveBeatIndicator").dot(0)
        const centre = dot.mapToItem(page, dot.width / 2, dot.height / 2)
        const pixel = image.pixel(Math.round(centre.x), Math.round(centre.y))
        // Lit in the accent and fading over 200 ms (unlit dots are #2a2a3a).
        verify(pixel.b > 0.3 && pixel.r > 0.2, "dot 1 lit: " + pixel)
    }

    function test_failedStartShowsItsErrorUntilTheNextStart() {
        useRig().failStart("No audio device.")
        rig.usePractice({ bpm: 100 })
        open("metronome", 412, 915)
        play()
        verify(shown("liveErrorMessage"))
        compare(textOf("liveErrorMessage"), "Audio unavailable. Please check your device audio settings.")
        compare(item("liveErrorMessage").color, Qt.color("#f87171"))
        compare(item("livePlayStopButton").label, "Play")
        shoot("error")
    }

    function test_stoppedLayoutsAtEverySize() {
        useRig().useSong({ title: "Single", bars: 2 })
        for (const size of [[1280, 800], [412, 915], [915, 412], [320, 240], [3840, 2160]]) {
            open("song", size[0], size[1])
            compare(textOf("liveStatus"), "Stopped")
            compare(textOf("liveMeter"), "4/4")
            compare(textOf("liveSpaceHint"), "Press Space to start")
            compare(shown("liveSpaceHint"), desktop)
            compare(shown("liveExitButton"), desktop || size[0] <= size[1])
            shoot("stopped")
        }
    }

    function test_markupLongTitlesAndManyBeatsStayLiteralAndInside() {
        useRig().useSong({ title: "<b>Bold</b> " + "x".repeat(10000), beatsPerBar: 32, beatUnit: 32, bars: 2 })
        open("song", 412, 915)
        play()
        const title = item("liveSongTitle")
        compare(title.textFormat, Text.PlainText)
        verify(title.text.startsWith("<b>Bold</b>"))
        verify(title.width <= page.width)
        compare(item("liveBeatIndicator").dotCount, 32)
        compare(findChild(item("liveBeatIndicator"), "beatRow3") !== null, true)
        shoot("32_beats")
    }

    function test_keysMashedInEveryPhaseNeverCloseWhilePlaying() {
        if (!desktop) skip("keys are the desktop's")
        useRig().useSong({ countInBars: 1, bars: 2 })
        open("song")
        // A held Space toggles once: its auto-repeated key-downs neither stop nor start again.
        const stops = () => rig.calls.filter(call => call === "stop").length
        const stopsBefore = stops()
        keyPress(Qt.Key_Space)
        HeldKeys.repeat(page, Qt.Key_Space, 3)
        rig.settle()
        HeldKeys.repeat(page, Qt.Key_Space, 2)
        keyRelease(Qt.Key_Space)
        rig.settle()
        compare(item("livePlayStopButton").label, "Stop")
        compare(stops(), stopsBefore)
        for (let i = 0; i < 10; ++i) keyClick(Qt.Key_Escape)
        compare(closed, 0)
        rig.pulses(3)
        keyClick(Qt.Key_Escape)
        compare(closed, 0)
        keyPress(Qt.Key_Space)
        HeldKeys.repeat(page, Qt.Key_Space, 3)
        keyRelease(Qt.Key_Space)
        rig.settle()
        compare(textOf("liveStatus"), "Stopped")
        compare(item("livePlayStopButton").label, "Play")
        keyClick(Qt.Key_Escape)
        compare(closed, 1)
    }

    // An upward drag from the middle of the page: `distance` px in steps of `step` px, `interval` ms apart.
    function swipe(distance, step, interval) {
        const x = page.width / 2
        let y = page.height * 0.6
        mousePress(page, x, y)
        const sign = distance < 0 ? 1 : -1
        for (let moved = 0; moved < Math.abs(distance); moved += step) {
            y += sign * step
            mouseMove(page, x, y, interval, Qt.LeftButton)
        }
        mouseRelease(page, x, y, Qt.LeftButton)
    }

    function test_swipeUpClosesFarOrFastAndSpringsBackOtherwise() {
        if (desktop) skip("the swipe is the mobile view's")
        useRig().useSong({ bars: 2 })
        open("song", 412, 915)
        const moved = item("liveDismissTransform")
        swipe(0.15 * 915, 8, 40)  // slow, 15 %: back
        tryCompare(moved, "y", 0)
        compare(closed, 0)
        swipe(-200, 10, 10)  // downward from rest: it does not follow
        compare(moved.y, 0)
        swipe(0.25 * 915, 8, 40)  // slow, 25 %: closes
        tryCompare(testCase, "closed", 1)
        compare(moved.y, -915)

        open("song", 412, 915)
        swipe(60, 20, 15)  // a short quick flick
        tryCompare(testCase, "closed", 1)

        open("song", 412, 915)
        play()
        swipe(0.4 * 915, 20, 20)  // while playing it springs back
        tryCompare(item("liveDismissTransform"), "y", 0)
        compare(closed, 0)
    }

    function test_reopenedViewShowsTheCurrentState() {
        useRig().usePractice({ bpm: 132 })
        open("metronome")
        play()
        rig.pulses(2)
        page.destroy()
        page = null
        wait(0)
        open("metronome")
        compare(textOf("liveStatus"), "Bar 1 · Beat 3")
        compare(item("livePlayStopButton").label, "Stop")
        compare(item("liveBpmDisplay").bpm, 132)
        compare(page.canExit, false)
    }

    function test_manyEventsAtOneBarAreClippedAboveTheButton() {
        const markers = []
        for (let i = 0; i < 50; ++i) markers.push({ bar: 1, label: "Marker " + i })
        useRig().useSong({ bars: 2, markers: markers })
        for (const size of [[412, 915], [915, 412]]) {
            open("song", size[0], size[1])
            play()
            const events = item("liveEvents")
            const button = item("livePlayStopButton")
            verify(findChild(page, "currentEvent49") !== null)
            const eventsBottom = events.mapToItem(page, 0, events.height).y
            if (size[0] < size[1])
                verify(eventsBottom <= button.mapToItem(page, 0, 0).y, "rows end above the button")
            else
                verify(eventsBottom <= page.height, "rows end inside the page")
            shoot("50_events")
            mouseClick(item("livePlayStopButton"))
            rig.settle()
        }
    }

    function test_orientationFlippedQuicklyStaysWhole() {
        useRig().useAbSetlist()
        open("setlist", 412, 915)
        play()
        for (let i = 0; i < 20; ++i) {
            page.width = i % 2 ? 412 : 915
            page.height = i % 2 ? 915 : 412
            wait(50)
        }
        compare(textOf("liveManualMessage"), "Press Play to continue")
    }
}
