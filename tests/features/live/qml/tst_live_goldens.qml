import QtQuick
import QtTest
import Orvanta.Live
import Orvanta.LiveTesting
import Orvanta.Testing

// The live page's layouts against golden images at the desktop window's size and a phone's two
// orientations, in each phase a drummer sees. Animations stand on the test's clock, so each shot
// is the same frame on every run; ORVANTA_UPDATE_GOLDENS=1 rewrites the images in ../goldens.
OrvantaTestCase {
    id: testCase
    name: "LiveGoldens"
    width: 1280
    height: 915

    readonly property bool desktop: Fakes.variant === "desktop"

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

    function play(rig) {
        rig.controller.togglePlayback()
        rig.settle()
    }

    // Each phase: what the rig plays (before the page opens) and what happens on the page.
    readonly property var phases: [
        { name: "stopped", kind: "song",
          prepare: rig => rig.useSong({ title: "Single", bars: 2 }),
          act: rig => {} },
        { name: "count_in", kind: "song",
          prepare: rig => { rig.holdStart(); rig.useSong({ title: "Opener", countInBars: 2, bars: 4 }) },
          act: rig => { rig.controller.togglePlayback(); rig.releaseStart() } },
        { name: "bar3_events", kind: "song",
          prepare: rig => rig.useSong({ title: "Events", bars: 4, beatsPerBar: 4,
                                        tempoChanges: [{ bar: 3, bpm: 140, beatsPerBar: 3, beatUnit: 4 }],
                                        markers: [{ bar: 3, label: "Chorus" }, { bar: 4, label: "Outro" }] }),
          act: rig => { play(rig); rig.pulses(8) } },
        { name: "manual_wait", kind: "setlist",
          prepare: rig => rig.useAbSetlist(),
          act: rig => play(rig) },
        { name: "pause", kind: "setlist",
          prepare: rig => rig.useAbSetlist(),
          act: rig => { play(rig); play(rig); rig.pulses(1) } },
        { name: "setlist_complete", kind: "setlist",
          prepare: rig => rig.useAbSetlist(),
          act: rig => { play(rig); play(rig); rig.pulses(1); rig.run(3000); rig.pulses(10); rig.settle() } },
        { name: "error", kind: "metronome",
          prepare: rig => { rig.failStart("No audio device."); rig.usePractice({ bpm: 100 }) },
          act: rig => play(rig) }
    ]
    // What each phase must read, so that a golden written over a wrong screen is caught.
    readonly property var expectedStatus: ({
        stopped: "Stopped", count_in: "Bar -2 \u00b7 Beat 1", bar3_events: "Bar 3 \u00b7 Beat 1",
        manual_wait: "Stopped", pause: "Bar 1 \u00b7 Beat 2", setlist_complete: "Stopped", error: "Stopped"
    })

    function test_layoutsMatchTheirGoldens_data() {
        const rows = []
        for (const phase of phases)
            for (const size of [[1280, 800], [412, 915], [915, 412]])
                rows.push({ tag: phase.name + "_" + size[0] + "x" + size[1], phase: phase, width: size[0], height: size[1] })
        return rows
    }

    function test_layoutsMatchTheirGoldens(row) {
        const rig = createTemporaryObject(rigComponent, testCase)
        row.phase.prepare(rig)
        const page = createTemporaryObject(pageComponent, testCase.parent, {
            controller: rig.controller, contextKind: row.phase.kind, desktop: desktop,
            width: row.width, height: row.height
        })
        verify(page)
        waitForRendering(page)
        row.phase.act(rig)
        AnimationClock.advance(50)
        waitForRendering(page)
        compare(findChild(page, "liveStatus").text, expectedStatus[row.phase.name])
        const file = "live_" + Fakes.variant + "_" + row.tag + ".png"
        grabImage(page).save(file)  // in the build folder, beside the other live shots
        compare(Goldens.check(file, Qt.resolvedUrl("../goldens/" + file)), "")
    }
}
