import QtQuick
import QtTest
import Orvanta.App
import Orvanta.Testing
import Orvanta.Widgets
import Orvanta.Setlists
import Orvanta.SetlistsTesting

// The transition step dialog, opened from the editor's steps, over the real database, the
// recording engine and the scripted file dialogs.
Item {
    id: root
    width: 900
    height: 1000

    // The page colour behind the screen, as in the shell.
    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    Component {
        id: editorComponent
        SetlistEditorScreen { anchors.fill: parent }
    }
    Loader {
        id: loader
        anchors.fill: parent
    }

    OrvantaTestCase {
        name: "TransitionStepDialog"

        function initTestCase() {
            Fakes.engine.addVoice("Anna", "de-DE", "de-1")
            Fakes.engine.addVoice("Sam", "en_US", "en-2")
        }
        function init() {
            SetlistSeed.saveSetlist({ id: "s", title: "Friday", minutesAgo: 1, items: [
                { id: "i1", songId: "x", songTitle: "First", steps: [
                    { id: "p", type: "pauseTimer", value: 90 }] }] })
            loader.sourceComponent = editorComponent
            loader.item.setlistId = "s"
            tryVerify(() => find("transitionStep-p") !== null)
        }
        function cleanup() {
            const dialog = overlay("transitionStepDialog")
            if (dialog) {
                dialog.close()
                tryVerify(() => overlay("transitionStepDialog") === null)
            }
            loader.sourceComponent = undefined
            SetlistSeed.deleteSetlist("s")
        }
        function find(name) {
            return findChild(loader.item, name)
        }
        function overlay(name) {
            return findChild(loader.item, name)
        }
        function openAdd() {
            mouseClick(find("addTransitionStepButton"))
            let dialog = null
            tryVerify(() => (dialog = overlay("transitionStepDialog")) !== null && dialog.opened)
            return dialog
        }
        function field(dialog, name) {
            return findChild(findChild(dialog, name), "textInput")
        }
        function type(dialog, name, text) {
            if (/[^\x20-\x7e]/.test(text)) {
                // Keys the test keyboard cannot type go straight into the field's buffer.
                findChild(dialog, name).controller.text = text
                return
            }
            const input = field(dialog, name)
            mouseClick(input)
            keySequence("ctrl+a")
            if (text === "")
                keyClick(Qt.Key_Delete)
            for (const c of text) keyClick(c)
        }
        function choose(dialog, chooser, label) {
            const card = findChild(dialog, chooser)
            const index = card.options.indexOf(label)
            verify(index >= 0, label)
            card.changeAction(card.options[index])
        }
        function errorOf(dialog, name) {
            const error = findChild(findChild(dialog, name), "textFieldError")
            return error.visible ? error.text : ""
        }
        function steps() {
            return SetlistSeed.stored("s").items[0].steps
        }
        function save(dialog) {
            mouseClick(findChild(dialog, "stepDialogSave"))
        }

        function test_newStepIsOneCountInBar() {
            const dialog = openAdd()
            compare(dialog.title, "Add transition step")
            compare(findChild(dialog, "stepTypeChooser").value, "Count-in bars")
            compare(findChild(dialog, "stepTypeChooser").options,
                    ["Count-in bars", "Pause timer", "Manual wait", "Audio cue"])
            compare(field(dialog, "countInBarsField").text, "1")
            wait(300)
            grabImage(root).save(Fakes.screenshotDir + "/step_dialog_count_in.png")
            save(dialog)
            tryVerify(() => steps().length === 2)
            compare(steps()[1].type, "countInBars")
            compare(steps()[1].value, 1)
            verify(steps()[1].id !== "p")
        }

        function test_fieldMessages_data() {
            return [
                { tag: "2.5", field: "countInBarsField", text: "2.5", message: "Enter a whole number" },
                { tag: "abc", field: "countInBarsField", text: "abc", message: "Enter a whole number" },
                { tag: "arabic three", field: "countInBarsField", text: "\u0663", message: "Enter a whole number" },
                { tag: "0 bars", field: "countInBarsField", text: "0", message: "Must be at least 1" },
                { tag: "1000 bars", field: "countInBarsField", text: "1000", message: "Must be at most 999" },
                { tag: "-1 minutes", pause: true, field: "pauseMinutesField", text: "-1", message: "Enter 0 or more" },
                { tag: "10^12 minutes", pause: true, field: "pauseMinutesField", text: "1000000000000",
                  message: "Must be at most 9999" },
                { tag: "60 seconds", pause: true, field: "pauseSecondsField", text: "60", message: "0\u201359" },
                { tag: "0:00", pause: true, field: "pauseSecondsField", text: "0", message: "Must be > 0" },
            ]
        }
        function test_fieldMessages(row) {
            const dialog = openAdd()
            if (row.pause) {
                choose(dialog, "stepTypeChooser", "Pause timer")
                type(dialog, "pauseMinutesField", "0")
                type(dialog, "pauseSecondsField", "0")
            }
            type(dialog, row.field, row.text)
            compare(errorOf(dialog, row.field), "")  // checked only on Save
            save(dialog)
            compare(errorOf(dialog, row.field), row.message)
            verify(dialog.opened)
            compare(steps().length, 1)
        }

        function test_manualThenCountInStartsAtZero() {
            const dialog = openAdd()
            choose(dialog, "stepTypeChooser", "Manual wait")
            verify(!findChild(dialog, "countInBarsField").visible)
            choose(dialog, "stepTypeChooser", "Count-in bars")
            compare(field(dialog, "countInBarsField").text, "0")
            save(dialog)
            compare(errorOf(dialog, "countInBarsField"), "Must be at least 1")
            choose(dialog, "stepTypeChooser", "Manual wait")
            wait(200)
            grabImage(root).save(Fakes.screenshotDir + "/step_dialog_manual.png")
            save(dialog)
            tryVerify(() => steps().length === 2)
            compare(steps()[1].type, "manual")
            compare(steps()[1].value, 0)
        }

        function test_editingAPauseOpensWithMinutesAndSeconds() {
            mouseClick(findChild(find("transitionStep-p"), "editStep"))
            let dialog = null
            tryVerify(() => (dialog = overlay("transitionStepDialog")) !== null && dialog.opened)
            compare(dialog.title, "Edit transition step")
            compare(field(dialog, "pauseMinutesField").text, "1")
            compare(field(dialog, "pauseSecondsField").text, "30")
            wait(300)
            grabImage(root).save(Fakes.screenshotDir + "/step_dialog_pause.png")
            type(dialog, "pauseMinutesField", "2")
            type(dialog, "pauseSecondsField", "0")
            save(dialog)
            tryVerify(() => steps()[0].value === 120)
            compare(steps()[0].id, "p")
            tryCompare(findChild(find("transitionStep-p"), "stepSubtitle"), "text", "02:00")
        }

        function test_voiceCue() {
            const dialog = openAdd()
            choose(dialog, "stepTypeChooser", "Audio cue")
            compare(findChild(dialog, "audioCueChooser").value, "High pulse")
            choose(dialog, "audioCueChooser", "Voice")
            const voices = findChild(dialog, "voiceChooser")
            tryVerify(() => voices.visible)
            compare(voices.options, ["Default", "Anna (de-DE)", "Sam (en_US)"])
            compare(voices.value, "Default")
            const preview = findChild(dialog, "voicePreviewButton")
            verify(!preview.interactive)
            save(dialog)
            compare(errorOf(dialog, "voiceTextField"), "Voice text is required")
            type(dialog, "voiceTextField", "<b>Next</b>")
            verify(preview.interactive)
            compare(preview.tooltip, "Preview voice")
            choose(dialog, "voiceChooser", "Sam (en_US)")
            wait(300)
            grabImage(root).save(Fakes.screenshotDir + "/step_dialog_voice.png")
            mouseClick(preview)
            tryVerify(() => Fakes.engine.count("speakCue") === 1)
            save(dialog)
            tryVerify(() => steps().length === 2)
            compare(steps()[1].cue.type, "voice")
            compare(steps()[1].cue.voiceText, "<b>Next</b>")
            compare(steps()[1].cue.voiceIdentifier, "en-2")
            compare(steps()[1].cue.volumePercent, 100)
            tryCompare(findChild(find("transitionStep-" + steps()[1].id), "stepSubtitle"), "text", "Voice: <b>Next</b>")
        }

        function test_customFileCopiesAndPreview() {
            const a = SetlistSeed.makeAudioFile("a.wav")
            const b = SetlistSeed.makeAudioFile("b.wav")
            const before = SetlistSeed.storedFiles().length
            const dialog = openAdd()
            choose(dialog, "stepTypeChooser", "Audio cue")
            choose(dialog, "audioCueChooser", "Custom file")
            const required = findChild(dialog, "customFileRequired")
            verify(required.visible)  // from the start
            compare(required.text, "A custom audio file is required")
            compare(findChild(dialog, "customFileName").text, "No file selected")
            wait(200)
            grabImage(root).save(Fakes.screenshotDir + "/step_dialog_custom_file_missing.png")
            save(dialog)
            verify(dialog.opened)

            Fakes.fileDialogs.queueOpen(a, "a.wav")
            mouseClick(findChild(dialog, "pickFileButton"))
            tryCompare(findChild(dialog, "customFileName"), "text", "a.wav")
            Fakes.fileDialogs.queueOpen(b, "b.wav")
            mouseClick(findChild(dialog, "pickFileButton"))
            tryCompare(findChild(dialog, "customFileName"), "text", "b.wav")
            tryVerify(() => SetlistSeed.storedFiles().length === before + 2)
            verify(!required.visible)
            mouseClick(findChild(dialog, "filePreviewButton"))
            tryVerify(() => Fakes.engine.count("playLinkedAudio") === 1)
            wait(200)
            grabImage(root).save(Fakes.screenshotDir + "/step_dialog_custom_file.png")
            save(dialog)
            tryVerify(() => steps().length === 2)
            const cue = steps()[1].cue
            compare(cue.customFileDisplayName, "b.wav")
            // The copy of a.wav is gone; b.wav's stays.
            tryVerify(() => SetlistSeed.storedFiles().length === before + 1)
            verify(SetlistSeed.fileExists(cue.customFilePath))

            // A cancelled dialog leaves no copy.
            const again = openAdd()
            choose(again, "stepTypeChooser", "Audio cue")
            choose(again, "audioCueChooser", "Custom file")
            Fakes.fileDialogs.queueOpen(a, "a.wav")
            mouseClick(findChild(again, "pickFileButton"))
            tryCompare(findChild(again, "customFileName"), "text", "a.wav")
            mouseClick(findChild(again, "stepDialogCancel"))
            tryVerify(() => SetlistSeed.storedFiles().length === before + 1)
            compare(steps().length, 2)

            // Deleting the step deletes its copy.
            mouseClick(findChild(find("transitionStep-" + steps()[1].id), "deleteStep"))
            tryVerify(() => SetlistSeed.storedFiles().length === before)
        }
    }
}
