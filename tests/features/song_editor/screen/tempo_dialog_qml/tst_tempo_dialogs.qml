import QtQuick
import QtTest
import Orvanta.Testing
import Orvanta.Widgets
import Orvanta.SongEditor
import Orvanta.SongTempoTesting

// The tempo-change and beat-pattern dialogs over a fake form: a 32-bar song at 120 BPM in 4/4,
// in 7/8 from bar 9 and in 3/4 from bar 17, with one tempo change and one pattern before and
// after the edited ones.
Item {
    id: root
    width: 900
    height: 1000

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    TempoDialogTestForm { id: form }
    TempoChangeDialog { id: tempoDialog; form: form }
    BeatPatternDialog { id: patternDialog; form: form }

    OrvantaTestCase {
        name: "TempoDialogs"

        // What the last opened dialog's Promise gave: "pending" until it settles.
        property var lastResult: null

        function init() {
            form.load({ endBar: 32, startBpm: 120, beatsPerBar: 4, beatUnit: 4,
                        tempoChanges: [{ id: "t1", barIndex: 9, bpm: 90, beatsPerBar: 7, beatUnit: 8 },
                                       { id: "t2", barIndex: 17, bpm: 140, beatsPerBar: 3, beatUnit: 4 }],
                        beatPatterns: [{ id: "p1", barIndex: 2, accents: "H N N N", subdivision: "one" },
                                       { id: "p2", barIndex: 3, accents: "H L L L", subdivision: "two", repeatPass: 2 }] })
        }
        function cleanup() {
            for (const [opener, name] of [[tempoDialog, "tempoChangeDialog"], [patternDialog, "beatPatternDialog"]]) {
                const dialog = findChild(opener, name)
                if (dialog) {
                    dialog.close()
                    tryVerify(() => findChild(opener, name) === null)
                }
            }
        }
        function open(opener, name, itemId) {
            let result = { value: "pending" }
            opener.openFor(itemId).then((value) => result.value = value)
            let dialog = null
            tryVerify(() => (dialog = findChild(opener, name)) !== null && dialog.opened)
            lastResult = result
            return dialog
        }
        function input(dialog, name) {
            return findChild(findChild(dialog, name), "textInput")
        }
        function type(dialog, name, text) {
            mouseClick(input(dialog, name))
            keySequence("ctrl+a")
            keyClick(Qt.Key_Delete)
            for (const c of text) keyClick(c)
        }
        function errorOf(dialog, name) {
            const error = findChild(findChild(dialog, name), "textFieldError")
            return error && error.visible ? error.text : ""
        }
        // Repeater delegates have no object parent: they are found from their row, not the dialog.
        function chipAt(dialog, i) {
            return findChild(findChild(dialog, "songBeatPatternAccentChips"), "songBeatPatternAccentChip-" + i)
        }
        function chipLabels(dialog) {
            const labels = []
            for (let i = 0; ; ++i) {
                const chip = chipAt(dialog, i)
                if (!chip) return labels
                labels.push(chip.label + (chip.selected ? "" : " (off)"))
            }
        }

        function test_addTempoChange() {
            const dialog = open(tempoDialog, "tempoChangeDialog", "")
            compare(dialog.title, "Add tempo change")
            compare(input(dialog, "tempoChangeBarIndexField").text, "")
            compare(input(dialog, "tempoChangeBpmField").text, "120")
            compare(findChild(dialog, "tempoChangeBeatsPerBarField").value, 4)
            compare(findChild(dialog, "tempoChangeBeatUnitField").value, 4)

            type(dialog, "tempoChangeBarIndexField", "33")
            type(dialog, "tempoChangeBpmField", "15")
            compare(findChild(dialog, "bpmValueText").text, "120")
            mouseClick(findChild(dialog, "tempoChangeDialogSave"))
            compare(errorOf(dialog, "tempoChangeBarIndexField"), "Bar index must be at most 32")
            compare(errorOf(dialog, "tempoChangeBpmField"), "BPM must be at least 20")
            verify(dialog.opened)
            compare(form.calls, [])
            wait(300)
            grabImage(root).save(Fakes.screenshotDir + "/tempo_change_dialog_errors.png")

            type(dialog, "tempoChangeBarIndexField", "32")
            type(dialog, "tempoChangeBpmField", "100")
            compare(findChild(dialog, "bpmValueText").text, "100")
            findChild(dialog, "tempoChangeBeatUnitField").changeAction(8)
            mouseClick(findChild(dialog, "tempoChangeDialogSave"))
            tryCompare(lastResult, "value", true)
            compare(form.calls, ["replaceTempoChanges"])
            const changes = form.tempoChangeList()
            compare(changes.length, 3)
            compare(changes[2].barIndex, 32)
            compare(changes[2].bpm, 100)
            compare(changes[2].beatsPerBar, 4)
            compare(changes[2].beatUnit, 8)
            verify(changes[2].id !== "" && changes[2].id !== "t1" && changes[2].id !== "t2")
        }

        function test_editTempoChangeKeepsIdAndPlace() {
            const dialog = open(tempoDialog, "tempoChangeDialog", "t1")
            compare(dialog.title, "Edit tempo change")
            compare(input(dialog, "tempoChangeBarIndexField").text, "9")
            compare(input(dialog, "tempoChangeBpmField").text, "90")
            compare(findChild(dialog, "tempoChangeBeatsPerBarField").value, 7)
            compare(findChild(dialog, "tempoChangeBeatUnitField").value, 8)
            mouseClick(findChild(dialog, "bpm-increment"))
            compare(input(dialog, "tempoChangeBpmField").text, "91")
            wait(300)
            grabImage(root).save(Fakes.screenshotDir + "/tempo_change_dialog_edit.png")
            mouseClick(findChild(dialog, "tempoChangeDialogSave"))
            tryCompare(lastResult, "value", true)
            compare(form.tempoChangeList(), [
                { id: "t1", barIndex: 9, bpm: 91, beatsPerBar: 7, beatUnit: 8 },
                { id: "t2", barIndex: 17, bpm: 140, beatsPerBar: 3, beatUnit: 4 }])
        }

        function test_stepButtonsStopAtTheRange_data() {
            return [{ tag: "minimum", text: "20", disabled: "bpm-decrement", other: "bpm-increment" },
                    { tag: "maximum", text: "320", disabled: "bpm-increment", other: "bpm-decrement" }]
        }
        function test_stepButtonsStopAtTheRange(data) {
            const dialog = open(tempoDialog, "tempoChangeDialog", "")
            type(dialog, "tempoChangeBpmField", data.text)
            verify(!findChild(dialog, data.disabled).enabled)
            verify(findChild(dialog, data.other).enabled)
        }

        function test_cancelOrEscapeChangesNothing_data() {
            return [{ tag: "tempo change, Cancel", opener: tempoDialog, name: "tempoChangeDialog", id: "t1",
                      field: "tempoChangeBarIndexField", cancel: "tempoChangeDialogCancel" },
                    { tag: "beat pattern, Escape", opener: patternDialog, name: "beatPatternDialog", id: "p1",
                      field: "songBeatPatternBarIndexField", cancel: "" }]
        }
        function test_cancelOrEscapeChangesNothing(data) {
            const dialog = open(data.opener, data.name, data.id)
            type(dialog, data.field, "5")
            if (data.cancel !== "")
                mouseClick(findChild(dialog, data.cancel))
            else
                keyClick(Qt.Key_Escape)
            tryCompare(lastResult, "value", undefined)
            compare(form.calls, [])
        }

        function test_unknownItemOpensNothing() {
            const result = { value: "pending" }
            tempoDialog.openFor("gone").then((value) => result.value = value)
            tryCompare(result, "value", undefined)
            compare(findChild(tempoDialog, "tempoChangeDialog"), null)
        }

        function test_addBeatPatternFollowsTheBarsBeats() {
            const dialog = open(patternDialog, "beatPatternDialog", "")
            compare(dialog.title, "Add beat pattern")
            compare(chipLabels(dialog), ["Beat 1: H", "Beat 2: N", "Beat 3: N", "Beat 4: N"])
            const first = chipAt(dialog, 0)
            const cycle = ["Beat 1: N", "Beat 1: L", "Beat 1: M (off)", "Beat 1: H"]
            for (const expected of cycle) {
                mouseClick(first)
                compare(chipLabels(dialog)[0], expected)
            }
            mouseClick(chipAt(dialog, 1))
            type(dialog, "songBeatPatternBarIndexField", "9")
            compare(chipLabels(dialog), ["Beat 1: H", "Beat 2: L", "Beat 3: N", "Beat 4: N", "Beat 5: N",
                                         "Beat 6: N", "Beat 7: N"])
            mouseClick(chipAt(dialog, 6))
            mouseClick(chipAt(dialog, 6))
            const subdivision = findChild(dialog, "songBeatPatternSubdivisionField")
            compare(subdivision.options, ["Off", "+1", "+2", "+3", "+4", "+5", "+6", "+7"])
            subdivision.changeAction("+2")
            type(dialog, "songBeatPatternRepeatPassField", "0")
            mouseClick(findChild(dialog, "beatPatternDialogSave"))
            compare(errorOf(dialog, "songBeatPatternRepeatPassField"), "Repeat pass must be at least 1")
            wait(300)
            grabImage(root).save(Fakes.screenshotDir + "/beat_pattern_dialog.png")

            type(dialog, "songBeatPatternRepeatPassField", "")
            mouseClick(findChild(dialog, "beatPatternDialogSave"))
            tryCompare(lastResult, "value", true)
            const patterns = form.beatPatternList()
            compare(patterns.length, 3)
            compare(patterns[2].barIndex, 9)
            compare(patterns[2].accents, "H L N N N N M")
            compare(patterns[2].subdivision, "three")
            verify(!("repeatPass" in patterns[2]))
        }

        function test_editBeatPatternShowsStoredAccentsKeepsIdAndPlace() {
            // p2 stands at bar 3 with four beats; moved to bar 17 (3/4) it keeps the first three.
            const dialog = open(patternDialog, "beatPatternDialog", "p2")
            compare(dialog.title, "Edit beat pattern")
            compare(input(dialog, "songBeatPatternRepeatPassField").text, "2")
            compare(findChild(dialog, "songBeatPatternSubdivisionField").value, "+1")
            compare(chipLabels(dialog), ["Beat 1: H", "Beat 2: L", "Beat 3: L", "Beat 4: L"])
            type(dialog, "songBeatPatternBarIndexField", "17")
            compare(chipLabels(dialog), ["Beat 1: H", "Beat 2: L", "Beat 3: L"])
            mouseClick(findChild(dialog, "beatPatternDialogSave"))
            tryCompare(lastResult, "value", true)
            compare(form.beatPatternList(), [
                { id: "p1", barIndex: 2, accents: "H N N N", subdivision: "one" },
                { id: "p2", barIndex: 17, accents: "H L L", subdivision: "two", repeatPass: 2 }])
        }
    }
}
