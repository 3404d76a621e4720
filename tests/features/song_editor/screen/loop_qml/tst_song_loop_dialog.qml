import QtQuick
import QtTest
import Orvanta.Testing
import Orvanta.Widgets
import Orvanta.SongEditor
import Orvanta.SongLoopTesting

// The loop dialog over a fake form: fields, passes and their endings, Save and Cancel.
Item {
    id: root
    width: 900
    height: 1500

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    SongLoopDialog {
        id: loopDialog
        form: SongFormFake
    }

    OrvantaTestCase {
        name: "SongLoopDialog"

        function init() {
            SongFormFake.reset(32)
        }
        function cleanup() {
            const dialog = loopDialog.openDialog
            if (dialog) {
                dialog.close()
                tryVerify(() => loopDialog.openDialog === null)
            }
        }
        function open(loopId) {
            loopDialog.openFor(loopId)
            let dialog = null
            tryVerify(() => (dialog = loopDialog.openDialog) !== null && dialog.opened)
            return dialog
        }
        function find(dialog, name) {
            const item = findChild(dialog.contentItem, name)
            verify(item !== null, name)
            return item
        }
        function textOf(dialog, name) {
            return findChild(find(dialog, name), "textInput").text
        }
        function type(dialog, name, text) {
            const input = findChild(find(dialog, name), "textInput")
            mouseClick(input)
            keySequence("ctrl+a")
            keyClick(Qt.Key_Delete)
            for (const c of text) keyClick(c)
        }
        function errorOf(dialog, name) {
            const error = findChild(find(dialog, name), "textFieldError")
            return error.visible ? error.text : ""
        }
        function toggle(dialog, pass) {
            mouseClick(find(dialog, "songLoopAlternativeEndingToggle-" + pass))
        }
        function visibleText(item, text) {
            if (item.visible === false)
                return false
            if (item.text === text)
                return true
            for (let i = 0; i < item.children.length; ++i)
                if (visibleText(item.children[i], text))
                    return true
            return false
        }

        function test_addingShowsThreePassesAndSavesTheEnabledOne() {
            const dialog = open("")
            compare(dialog.title, "Add loop")
            compare(textOf(dialog, "songLoopStartBarField"), "")
            compare(textOf(dialog, "songLoopRepeatCountField"), "2")
            for (const pass of [1, 2, 3])
                compare(find(dialog, "songLoopAlternativeEndingToggle-" + pass).value, false)
            verify(findChild(dialog.contentItem, "songLoopAlternativeEndingToggle-4") === null)
            verify(!find(dialog, "songLoopAlternativeEndingLength-2").visible)

            toggle(dialog, 2)
            tryVerify(() => find(dialog, "songLoopAlternativeEndingLength-2").visible)
            compare(textOf(dialog, "songLoopAlternativeEndingLength-2"), "1")
            for (const empty of ["No time events yet", "No events yet", "No beat patterns yet"])
                verify(visibleText(dialog.contentItem, empty), empty)
            verify(visibleText(dialog.contentItem, "Applies only on pass 3"))

            type(dialog, "songLoopStartBarField", "3")
            type(dialog, "songLoopEndBarField", "6")
            type(dialog, "songLoopAlternativeEndingLength-2", "4")
            mouseClick(find(dialog, "songLoopDialogSave"))
            tryVerify(() => loopDialog.openDialog === null)
            const loops = SongFormFake.storedLoops()
            compare(loops.length, 1)
            compare([loops[0].startBar, loops[0].endBar, loops[0].repeatCount], [3, 6, 2])
            compare(loops[0].endings.length, 1)
            compare([loops[0].endings[0].pass, loops[0].endings[0].length], [2, 4])
        }

        function test_editingShowsTheEndingsAndTheirItems() {
            SongFormFake.addLoop({ id: "L1", startBar: 5, endBar: 8, repeatCount: 2, endings: [
                { id: "e1", pass: 1, length: 2,
                  tempoChanges: [{ id: "t1", bar: 1, bpm: 96, beatsPerBar: 3, beatUnit: 4 }],
                  songEvents: [{ id: "v1", bar: 2, label: "Stop" }],
                  beatPatterns: [{ id: "p1", bar: 1, accents: "HNL" }] },
                { id: "e3", pass: 3, length: 1, tempoChanges: [], songEvents: [],
                  beatPatterns: [{ id: "p3", bar: 1, accents: "HMMM" }] }] })
            const dialog = open("L1")
            compare(dialog.title, "Edit loop")
            compare(textOf(dialog, "songLoopEndBarField"), "8")
            compare([1, 2, 3].map(p => find(dialog, "songLoopAlternativeEndingToggle-" + p).value), [true, false, true])
            compare(find(dialog, "songLoopAlternativeEndingTempoChangeTile-1-t1").title, "Bar 1")
            compare(find(dialog, "songLoopAlternativeEndingTempoChangeTile-1-t1").subtitle, "96 BPM · 3/4")
            compare(find(dialog, "songLoopAlternativeEndingSongEventTile-1-v1").title, "Stop · Bar 2")
            compare(find(dialog, "songLoopAlternativeEndingSongEventTile-1-v1").subtitle, "No audio cue")
            compare(find(dialog, "songLoopAlternativeEndingBeatPatternTile-3-p3").subtitle, "Off subdivision · H M M M")
            verify(find(dialog, "songLoopAlternativeEndingAddSongEvent-3").visible)
            wait(300)
            grabImage(root).save(Fakes.screenshotDir + "/loop_dialog_two_endings.png")

            // Fewer passes drop ending 3; the item menu's Delete acts at once.
            type(dialog, "songLoopRepeatCountField", "1")
            tryVerify(() => findChild(dialog.contentItem, "songLoopAlternativeEndingToggle-3") === null)
            const tile = find(dialog, "songLoopAlternativeEndingSongEventTile-1-v1")
            const menuButton = findChild(tile, "endingItemMenu")
            verify(menuButton !== null)
            menuButton.selectAction("Delete")
            tryVerify(() => findChild(dialog.contentItem, "songLoopAlternativeEndingSongEventTile-1-v1") === null)
            verify(visibleText(dialog.contentItem, "No events yet"))
            mouseClick(find(dialog, "songLoopDialogSave"))
            tryVerify(() => loopDialog.openDialog === null)
            const loop = SongFormFake.storedLoops()[0]
            compare(loop.id, "L1")
            compare(loop.repeatCount, 1)
            compare(loop.endings.map(e => e.id), ["e1"])
            compare(loop.endings[0].songEvents.length, 0)
        }

        // An ending's item dialog, opened over the loop dialog.
        function itemDialog(name) {
            let found = null
            tryVerify(() => (found = findChild(loopDialog, name)) !== null && found.opened, 5000, name)
            return found
        }

        function test_endingItemsAreAddedAndEditedThroughTheirDialogs() {
            SongFormFake.addLoop({ id: "L1", startBar: 5, endBar: 8, repeatCount: 2, endings: [
                { id: "e1", pass: 1, length: 2,
                  tempoChanges: [{ id: "t1", bar: 1, bpm: 96, beatsPerBar: 3, beatUnit: 4 }],
                  songEvents: [{ id: "v1", bar: 2, label: "Stop" }], beatPatterns: [] },
                { id: "e3", pass: 3, length: 1, tempoChanges: [], songEvents: [],
                  beatPatterns: [{ id: "p3", bar: 1, accents: "HMMM" }] }] })
            const dialog = open("L1")

            // Add: the ending's own tempo at its bar 1, bars up to its length only.
            mouseClick(find(dialog, "songLoopAlternativeEndingAddTempoChange-1"))
            const tempo = itemDialog("tempoChangeDialog")
            compare(tempo.title, "Add tempo change")
            compare(textOf(tempo, "tempoChangeBpmField"), "96")
            compare(find(tempo, "tempoChangeBeatsPerBarField").value, 3)
            type(tempo, "tempoChangeBarIndexField", "3")
            mouseClick(find(tempo, "tempoChangeDialogSave"))
            compare(errorOf(tempo, "tempoChangeBarIndexField"), "Bar index must be at most 2")
            type(tempo, "tempoChangeBarIndexField", "2")
            type(tempo, "tempoChangeBpmField", "150")
            wait(300)
            grabImage(root).save(Fakes.screenshotDir + "/loop_dialog_ending_tempo_change.png")
            mouseClick(find(tempo, "tempoChangeDialogSave"))
            tryVerify(() => findChild(loopDialog, "tempoChangeDialog") === null)
            verify(dialog.opened)
            tryVerify(() => visibleText(dialog.contentItem, "150 BPM · 3/4"))

            // Edit through the item's menu; the event dialog starts with the item's values.
            findChild(find(dialog, "songLoopAlternativeEndingSongEventTile-1-v1"), "endingItemMenu").selectAction("Edit")
            const event = itemDialog("songEventDialog")
            compare(event.title, "Edit song event")
            compare(textOf(event, "songEventLabelField"), "Stop")
            type(event, "songEventLabelField", "Break")
            mouseClick(find(event, "songEventDialogSave"))
            tryVerify(() => findChild(loopDialog, "songEventDialog") === null)
            tryCompare(find(dialog, "songLoopAlternativeEndingSongEventTile-1-v1"), "title", "Break · Bar 2")
            wait(300)
            grabImage(root).save(Fakes.screenshotDir + "/loop_dialog_ending_items.png")
            compare(SongFormFake.calls, [])

            // Escape closes only the item dialog on top, and adds nothing.
            mouseClick(find(dialog, "songLoopAlternativeEndingAddBeatPattern-1"))
            const pattern = itemDialog("beatPatternDialog")
            // The ending's 3/4 at its bar 1, not the song's 4/4.
            const chips = findChild(pattern, "songBeatPatternAccentChips")
            compare(findChild(chips, "songBeatPatternAccentChip-2").label, "Beat 3: N")
            verify(findChild(chips, "songBeatPatternAccentChip-3") === null)
            keyClick(Qt.Key_Escape)
            tryVerify(() => findChild(loopDialog, "beatPatternDialog") === null)
            verify(dialog.opened)
            verify(visibleText(dialog.contentItem, "No beat patterns yet"))

            mouseClick(find(dialog, "songLoopDialogSave"))
            tryVerify(() => loopDialog.openDialog === null)
            const ending = SongFormFake.storedLoops()[0].endings[0]
            compare(ending.tempoChanges.map(c => [c.bar, c.bpm, c.beatsPerBar]), [[1, 96, 3], [2, 150, 3]])
            compare(ending.songEvents.map(e => [e.id, e.label]), [["v1", "Break"]])
            compare(ending.beatPatterns, [])
        }

        function test_messagesKeepTheDialogOpenAndCancelHandsNothing() {
            const dialog = open("")
            type(dialog, "songLoopStartBarField", "8")
            type(dialog, "songLoopEndBarField", "4")
            type(dialog, "songLoopRepeatCountField", "0")
            mouseClick(find(dialog, "songLoopDialogSave"))
            compare(errorOf(dialog, "songLoopEndBarField"), "End bar must be greater than or equal to start bar")
            compare(errorOf(dialog, "songLoopRepeatCountField"), "Repeat count must be at least 1")
            compare(errorOf(dialog, "songLoopStartBarField"), "")
            verify(dialog.opened)
            mouseClick(find(dialog, "songLoopDialogCancel"))
            tryVerify(() => loopDialog.openDialog === null)
            compare(SongFormFake.calls, [])
        }
    }
}
