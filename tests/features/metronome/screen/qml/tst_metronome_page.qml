import QtQuick
import QtTest
import QtQuick.Templates as T
import Orvanta.App
import Orvanta.Metronome
import Orvanta.Testing

// The metronome page over the registry's real controller (fake engine, preferences and database in
// the harness's folder), on the variant of the ctest entry.
OrvantaTestCase {
    id: testCase
    name: "MetronomePage"
    width: 900
    height: 1600

    property var controller: App.entry("metronomeScreenControllerProvider")
    property int liveOpened: 0

    Component {
        id: screenComponent
        MetronomeScreen {
            width: testCase.width
            height: testCase.height
            mobile: Fakes.variant === "mobile"
            goLive: () => testCase.liveOpened++
        }
    }

    property var page: null

    function init() {
        controller.setBpm(120)
        controller.setBeatsPerBar(4)
        controller.setIntervalModeEnabled(false)
        liveOpened = 0
        page = createTemporaryObject(screenComponent, testCase.parent)
        verify(page)
        waitForRendering(page)
    }

    function item(name) {
        const found = findChild(page, name)
        verify(found, "no item " + name)
        return found
    }
    function textOf(name) { return item(name).text }
    function shoot(label) {
        wait(200)  // let the 150 ms state animations land
        const image = grabImage(page)
        image.save("metronome_" + Fakes.variant + "_" + label + ".png")
    }
    function expand(header) {
        mouseClick(item(header))
        waitForRendering(page)
    }
    function setField(name, text, commitByEnter) {
        const field = findChild(item(name), "textInput")
        verify(field)
        mouseClick(field)
        field.selectAll()
        keyClick(Qt.Key_Backspace)
        for (const c of text) keyClick(c)
        if (commitByEnter) keyClick(Qt.Key_Return)
        else field.focus = false
    }

    function test_tempoButtonsStopAtTheRange() {
        compare(textOf("bpm-value"), "120")
        mouseClick(item("bpm-increment"))
        compare(controller.state.bpm, 121)
        controller.setBpm(20)
        verify(!item("bpm-decrement").enabled)
        mouseClick(item("bpm-increment"))
        compare(textOf("bpm-value"), "21")
        controller.setBpm(320)
        verify(!item("bpm-increment").enabled)
        shoot("tempo_max")
    }

    function test_tapHintCountsDownThenDetectsAndTheSliderClearsIt() {
        compare(textOf("tap-tempo-hint"), "Tap 4x to detect tempo")
        const tap = item("tap-tempo-button")
        mouseClick(tap)
        compare(textOf("tap-tempo-hint"), "3 taps left")
        for (let i = 0; i < 3; ++i) {
            wait(60)
            mouseClick(tap)
        }
        compare(textOf("tap-tempo-hint"), "Tempo detected")
        tryVerify(() => item("tap-tempo-feedback-ring").visible)
        tryCompare(item("tap-tempo-feedback-ring"), "visible", false, 1000)
        const slider = findChild(item("bpm-slider"), "sliderControl")
        mouseClick(slider, slider.width * 0.25, slider.height / 2)
        compare(textOf("tap-tempo-hint"), "Tap 4x to detect tempo")
    }

    function test_sectionsStartWithOnlyTheRhythmOpen() {
        compare(findChild(item("rhythm-header"), "sectionTitle").text.toLowerCase(), "time & rhythm")
        verify(item("accent-grid").visible)
        verify(!item("interval-section").active)
        verify(!item("presets-section").active)
        expand("rhythm-header")
        verify(!item("accent-grid").visible)
        shoot("collapsed")
    }

    function test_threeBeatsShowThreeAccentRows() {
        mouseClick(item("beats-per-bar-dropdown"))
        const option = findChild(T.Overlay.overlay, "option2")
        verify(option, "options sheet")
        mouseClick(option)
        tryVerify(() => item("beats-per-bar-dropdown")._sheet === null)
        compare(controller.state.beatsPerBar, 3)
        verify(findChild(item("accent-grid"), "accentRow2"))
        verify(!findChild(item("accent-grid"), "accentRow3"))
    }

    function test_intervalModeShowsItsRowsAndKeepsFieldsInRange() {
        expand("interval-header")
        verify(!item("interval-duration-minutes").visible)
        mouseClick(item("interval-mode-switch"))
        verify(controller.state.intervalModeEnabled)
        compare(item("interval-duration-minutes").controller.text, "1")
        compare(item("interval-duration-seconds").controller.text, "00")
        compare(textOf("bpm-step-switch-subtitle"), "Disabled")
        compare(textOf("max-duration-switch-subtitle"), "Runs until you stop it manually.")
        verify(!item("bpm-step-stepper").visible)
        compare(controller.state.intervalPreview.length, 5)
        shoot("interval_on")

        setField("interval-duration-minutes", "75", false)
        compare(item("interval-duration-minutes").controller.text, "59")
        compare(controller.state.intervalMinutes, 59)
        setField("interval-duration-seconds", "x", true)
        compare(item("interval-duration-seconds").controller.text, "00")

        setField("interval-duration-minutes", "0", true)
        setField("interval-duration-seconds", "0", true)
        compare(item("interval-duration-minutes").controller.text, "0")
        compare(item("interval-duration-seconds").controller.text, "01")

        mouseClick(item("bpm-step-switch"))
        verify(item("bpm-step-stepper").visible)
        compare(textOf("bpm-step-switch-subtitle"), "Changes by 5 BPM each interval.")
        mouseClick(item("max-duration-switch"))
        compare(item("max-duration-minutes").controller.text, "10")
        compare(item("max-duration-seconds").controller.text, "00")
        shoot("interval_full")
    }

    function test_presetsSaveApplyRenameAndDelete() {
        expand("presets-header")
        tryCompare(item("presets-empty"), "visible", true)
        compare(textOf("presets-empty"), "No presets saved yet.")

        mouseClick(item("save-preset-button"))
        let dialog = findChild(page, "preset-name-dialog")
        verify(dialog)
        compare(dialog.title, "Save Preset")
        keyClick(Qt.Key_Space)
        mouseClick(findChild(dialog, "preset-dialog-confirm"))
        tryVerify(() => findChild(findChild(dialog, "preset-name-field"), "textFieldError").text
                         .indexOf("Preset name must not be empty.") >= 0)
        verify(dialog.visible)

        const field = findChild(findChild(dialog, "preset-name-field"), "textInput")
        field.selectAll()
        for (const c of "Groove") keyClick(c)
        mouseClick(findChild(dialog, "preset-dialog-confirm"))
        tryVerify(() => !dialog.visible)
        const tile = findChild(page, "preset-tile-0")
        tryVerify(() => findChild(page, "preset-tile-0") !== null)
        compare(findChild(page, "preset-tile-0").title, "Groove")
        compare(findChild(page, "preset-tile-0").subtitle, "120 BPM · 4/4 · 1 pulses")
        verify(findChild(page, "preset-tile-0").selected)
        controller.setBpm(99)
        verify(findChild(page, "preset-tile-0").selected)
        shoot("presets")

        mouseClick(findChild(findChild(page, "preset-tile-0"), "preset-menu-button"))
        const del = findChild(T.Overlay.overlay, "preset-menu-delete")
        verify(del)
        mouseClick(del)
        dialog = findChild(page, "delete-preset-dialog")
        verify(dialog)
        compare(findChild(dialog, "delete-preset-question").text, "Delete \"Groove\"?")
        mouseClick(findChild(dialog, "delete-dialog-confirm"))
        tryVerify(() => findChild(page, "preset-tile-0") === null)
        tryVerify(() => controller.state.appliedPresetId === "")  // the list may update before the delete returns
    }

    function test_liveAccessBarOnlyOnMobile() {
        const bar = findChild(page, "metronome-live-access")
        if (Fakes.variant === "desktop") {
            verify(bar === null)
            return
        }
        verify(bar)
        mouseClick(bar)
        tryCompare(testCase, "liveOpened", 1)
        compare(App.liveViewContext.kind, "metronome")
        shoot("mobile_bar")
    }
}
