import QtQuick
import QtTest
import Orvanta.Testing
import Orvanta.Widgets

// The beat indicator, the BPM read-out and the two accent grids.
Item {
    id: scene
    width: 480
    height: 700

    OrvantaTestCase {
        id: testCase
        name: "BeatDisplays"
        when: windowShown

        property var changes: []

        function init() {
            changes = []
        }
        // Grabbing a nested item alone crops the wrong part of the window here: sample the scene.
        function pixelAt(item, x, y) {
            const p = item.mapToItem(scene, x, y)
            return grabImage(scene).pixel(Math.round(p.x), Math.round(p.y))
        }
        function dotOf(indicator, i) { return findChild(indicator, "beatDot" + i) }
        function rowWidths(indicator) {
            const widths = []
            for (let r = 0; findChild(indicator, "beatRow" + r); ++r) widths.push(findChild(indicator, "beatRow" + r).width)
            return widths
        }

        Component {
            id: indicatorComponent
            OVBeatIndicator { width: 400 }
        }
        Component {
            id: bpmComponent
            OVBpmDisplay { bpm: 120 }
        }
        Component {
            id: gridComponent
            OVAccentGrid { width: 300 }
        }
        Component {
            id: expandedComponent
            OVLoopExpandedAccentGrid { width: 400 }
        }

        function test_rowsOfEightCentred_data() {
            return [
                { tag: "4", beats: 4, rows: [4] },
                { tag: "9", beats: 9, rows: [8, 1] },
                { tag: "40", beats: 40, rows: [8, 8, 8, 8] },
                { tag: "-1", beats: -1, rows: [] },
                { tag: "0", beats: 0, rows: [] },
                { tag: "1000", beats: 1000, rows: [8, 8, 8, 8] },
            ]
        }
        function test_rowsOfEightCentred(data) {
            const indicator = createTemporaryObject(indicatorComponent, scene, { beatCount: data.beats })
            const widths = rowWidths(indicator)
            compare(widths, data.rows.map((n) => n * 20 + (n - 1) * 8))
            if (data.rows.length === 2) {
                // The lone dot of the second row sits under the middle of the first row.
                const first = findChild(indicator, "beatRow0")
                const lone = dotOf(indicator, 8)
                compare(lone.mapToItem(indicator, 10, 0).x, first.mapToItem(indicator, first.width / 2, 0).x)
                compare(lone.mapToItem(indicator, 0, 0).y, 20 + 8)
            }
            compare(indicator.implicitHeight, data.rows.length ? data.rows.length * 20 + (data.rows.length - 1) * 8 : 0)
        }

        function test_activateBeatIgnoresNumbersOutsideTheDots_data() {
            return [{ tag: "0", n: 0 }, { tag: "-1", n: -1 }, { tag: "33", n: 33 }, { tag: "5 of 4", n: 5 }]
        }
        function test_activateBeatIgnoresNumbersOutsideTheDots(data) {
            const indicator = createTemporaryObject(indicatorComponent, scene, { beatCount: data.n === 33 ? 40 : 4 })
            indicator.activateBeat(data.n, OVAccent.High)
            for (let i = 0; i < indicator.dotCount; ++i) {
                compare(dotOf(indicator, i).fade, 0)
                compare(dotOf(indicator, i).level, OVAccent.Normal)
            }
        }

        function test_aHighDotIsLargerGlowsWhileFadingAndStaysLarge() {
            const indicator = createTemporaryObject(indicatorComponent, scene, { beatCount: 4 })
            indicator.activateBeat(1, OVAccent.High)
            const dot = dotOf(indicator, 0)
            compare(dot.width, 24)
            verify(dot.fade > 0.7)
            const glow = findChild(dot, "dotGlow")
            verify(glow.visible)
            verify(glow.opacity > 0.4 && glow.opacity <= 0.6)
            // The lit colour at the dot's centre, then the unlit one.
            const lit = pixelAt(dot, 12, 12)
            verify(lit.r > 0.45 && lit.b > 0.85, "accent-like: " + lit)
            tryCompare(dot, "fade", 0, 1000)
            verify(!glow.visible)
            compare(dot.width, 24)
            compare(pixelAt(dot, 12, 12), Theme.unlitBeat)
            indicator.activateBeat(1, OVAccent.Normal)
            compare(dot.width, 20)
        }

        function test_aFadeTakesTwoHundredMillisecondsAndOtherDotsKeepFading() {
            const indicator = createTemporaryObject(indicatorComponent, scene, { beatCount: 4 })
            indicator.activateBeat(1, "high")
            wait(100)
            indicator.activateBeat(2, "L")
            const first = dotOf(indicator, 0)
            verify(first.fade > 0.1 && first.fade < 0.8, "halfway: " + first.fade)
            compare(dotOf(indicator, 1).level, OVAccent.Low)
            tryCompare(first, "fade", 0, 400)
            verify(dotOf(indicator, 1).fade > 0, "the second still fades")
        }

        function test_aMutedBeatStaysUnlit() {
            const indicator = createTemporaryObject(indicatorComponent, scene, { beatCount: 4 })
            indicator.activateBeat(3, OVAccent.Mute)
            const dot = dotOf(indicator, 2)
            compare(dot.width, 20)
            compare(dot.fill, Theme.unlitBeat)
            wait(100)
            compare(dot.fill, Theme.unlitBeat)
        }

        function test_sameDotCountKeepsFadesAndANewOneRestarts() {
            const indicator = createTemporaryObject(indicatorComponent, scene, { beatCount: 40 })
            indicator.activateBeat(2, OVAccent.High)
            indicator.beatCount = 50
            verify(dotOf(indicator, 1).fade > 0)
            compare(dotOf(indicator, 1).level, OVAccent.High)
            indicator.beatCount = 3
            wait(0)
            compare(indicator.dotCount, 3)
            for (let i = 0; i < 3; ++i) {
                compare(dotOf(indicator, i).fade, 0)
                compare(dotOf(indicator, i).level, OVAccent.Normal)
            }
            indicator.activateBeat(3, OVAccent.High)
            compare(dotOf(indicator, 2).level, OVAccent.High)
        }

        // Fades and pulses run on the clock Qt Quick's animations use: on a test's stepped clock
        // they stand still while it stands and move by exactly its steps. A looping animation
        // keeps that clock running between steps, as the live page's background does.
        NumberAnimation {
            id: keepClockRunning
            target: scene
            property: "opacity"
            from: 1
            to: 1
            duration: 1000
            loops: Animation.Infinite
        }
        function onSteppedClock(body) {
            AnimationClock.freeze()
            keepClockRunning.start()
            wait(20)
            try {
                body()
            } finally {
                keepClockRunning.stop()
                AnimationClock.release()
            }
        }
        // Each step: the call made (if any), the clock's advance, then the values expected.
        function step(act, ms) {
            act()
            wait(20)  // a ticker started by the call joins the clock's next step (queued)
            AnimationClock.advance(ms)
        }

        function test_dotFadesFollowTheAnimationClock() {
            const indicator = createTemporaryObject(indicatorComponent, scene, { beatCount: 4 })
            const first = dotOf(indicator, 0)
            const second = dotOf(indicator, 1)
            onSteppedClock(() => {
                const steps = [
                    // [act, advance ms, fade of dot 1, fade of dot 2]
                    [() => indicator.activateBeat(1, OVAccent.High), 0, 1, 0],
                    [() => wait(50), 0, 1, 0],
                    [() => {}, 100, 0.5, 0],
                    [() => indicator.activateBeat(2, OVAccent.Low), 50, 0.25, 0.75],
                    [() => {}, 50, 0, 0.5],
                    [() => indicator.activateBeat(1, OVAccent.Normal), 100, 0.5, 0],
                    [() => {}, 100, 0, 0],
                    [() => indicator.activateBeat(1, OVAccent.High), 40, 0.8, 0],
                ]
                for (let i = 0; i < steps.length; ++i) {
                    step(steps[i][0], steps[i][1])
                    fuzzyCompare(first.fade, steps[i][2], 1e-9, "dot 1 after step " + i)
                    fuzzyCompare(second.fade, steps[i][3], 1e-9, "dot 2 after step " + i)
                }
                compare(findChild(first, "dotGlow").opacity, 0.6 * 0.8)
            })
        }

        function test_bpmPulseFollowsTheAnimationClock() {
            const display = createTemporaryObject(bpmComponent, scene)
            onSteppedClock(() => {
                const steps = [
                    // [act, advance ms, progress]
                    [() => display.pulse(), 0, 0],
                    [() => wait(50), 0, 0],
                    [() => {}, 75, 0.5],
                    [() => {}, 75, 1],
                    [() => {}, 75, 0.5],
                    [() => display.pulse(), 30, 0.2],
                    [() => {}, 270, 0],
                ]
                for (let i = 0; i < steps.length; ++i) {
                    step(steps[i][0], steps[i][1])
                    fuzzyCompare(display.progress, steps[i][2], 1e-9, "after step " + i)
                }
                compare(findChild(display, "bpmColumn").scale, 1.0)
            })
        }

        function test_bpmReadoutLook() {
            const display = createTemporaryObject(bpmComponent, scene, { bpm: 1000000 })
            const number = findChild(display, "bpmNumber")
            compare(number.text, "1000000")
            compare(number.font.family, "JetBrains Mono")
            compare(number.font.pixelSize, 96)
            compare(number.font.weight, Font.Bold)
            compare(number.parent.height, 96)
            const unit = findChild(display, "bpmUnit")
            compare(unit.text, "BPM")
            compare(unit.y - (number.parent.y + number.parent.height), 4)
            compare(unit.color, Theme.mutedText)
            verify(!findChild(display, "bpmGlow").visible)
        }

        function test_twoPulsesFiftyMillisecondsApartRestartAndReturnOnce() {
            const display = createTemporaryObject(bpmComponent, scene)
            const column = findChild(display, "bpmColumn")
            display.pulse()
            wait(50)
            // A busy machine may not have drawn a frame of the rise yet.
            tryVerify(() => column.scale > 1.0, 1000)
            const seen = []
            const record = () => seen.push(column.scale)
            column.scaleChanged.connect(record)
            display.pulse()
            compare(column.scale, 1.0)
            wait(500)
            column.scaleChanged.disconnect(record)
            compare(column.scale, 1.0)
            const peak = Math.max(...seen)
            verify(peak > 1.0195 && peak <= 1.02, "peak " + peak)
            // One rise and one return: the values go up to the peak, then only down.
            const top = seen.indexOf(peak)
            for (let i = 1; i < seen.length; ++i)
                verify(i <= top ? seen[i] >= seen[i - 1] : seen[i] <= seen[i - 1], "monotone at " + i + ": " + seen)
            verify(display.glow === 0)
        }

        function test_accentGridShowsARowPerBeat() {
            const grid = createTemporaryObject(gridComponent, scene, { accents: [] })
            compare(grid.height, 0)
            grid.accents = [0, 1, 2, 3, 1, 1, 2]
            for (let i = 0; i < 7; ++i)
                compare(findChild(findChild(grid, "accentRow" + i), "accentBeatNumber").text, String(i + 1))
            const row = findChild(grid, "accentRow0")
            compare(row.height, 36)
            compare(findChild(row, "accentBeatNumber").width, 32)
        }

        function test_accentGridColoursTheSelectedSegmentByLevel_data() {
            return [
                { tag: "high", level: 0, letter: "H", colour: "#9B5DFF" },
                { tag: "normal", level: 1, letter: "N", colour: "#7A3FD9" },
                { tag: "low", level: 2, letter: "L", colour: "#4A2D7A" },
                { tag: "mute", level: 3, letter: "M", colour: "#2A2A3A" },
            ]
        }
        function test_accentGridColoursTheSelectedSegmentByLevel(data) {
            const grid = createTemporaryObject(gridComponent, scene, { accents: [data.level] })
            const segment = findChild(findChild(grid, "accentRow0"), "accentSegment" + data.letter)
            compare(pixelAt(segment, segment.width / 2, 4), Qt.color(data.colour))
            const other = findChild(findChild(grid, "accentRow0"), "accentSegment" + (data.letter === "N" ? "H" : "N"))
            compare(pixelAt(other, other.width / 2, 4), Theme.surface)
            compare(segment.contentItem.color, Theme.text)
            compare(other.contentItem.color, Theme.mutedText)
        }

        function test_tappingAnotherLevelReportsItAndTheSelectedOneNothing() {
            const grid = createTemporaryObject(gridComponent, scene,
                                               { accents: [0, 1, 1, 1], changeAction: (i, l) => changes.push([i, l]) })
            const row = findChild(grid, "accentRow2")
            mouseClick(findChild(row, "accentSegmentL"))
            mouseClick(findChild(row, "accentSegmentN"))
            compare(changes, [[2, OVAccent.Low]])
            verify(findChild(row, "accentSegmentN").selected, "shown as given until rebuilt")
        }

        function test_expandedGridListsPassesAndHidesWhenEmpty() {
            const song = {
                endBar: 6, beatsPerBar: 4,
                loops: [{ startBar: 3, endBar: 4, repeatCount: 2 }],
                beatPatterns: [{ barIndex: 1, accents: ["high", "low", "low", "low"] },
                               { barIndex: 4, accents: [0, 0, 1, 1], repeatPass: 2 }]
            }
            const grid = createTemporaryObject(expandedComponent, scene, { song: song })
            verify(grid.visible)
            compare(grid.rows.length, 10)
            compare(findChild(findChild(grid, "expandedRow5"), "expandedLabel").text, "Bar 4 (\u00d72)")
            compare(findChild(findChild(grid, "expandedRow5"), "expandedMark1").color, Theme.accentHigh)
            compare(findChild(findChild(grid, "expandedRow7"), "expandedMark1").color, Theme.accentLow)
            compare(findChild(findChild(grid, "expandedRow0"), "expandedLabel").width, 80)
            grid.song = { endBar: 0, beatsPerBar: 4, loops: [], beatPatterns: [] }
            verify(!grid.visible)
            compare(grid.height, 0)
        }
    }
}
