import QtQuick
import QtTest
import Orvanta.App
import Orvanta.Testing
import Orvanta.Widgets
import Orvanta.SongEditor
import Orvanta.SongEventTesting

// The song event dialog over a fake form, the recording engine and the scripted file dialogs.
Item {
    id: root
    width: 900
    height: 1000

    // The page colour behind the dialog, as in the shell.
    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    SongEventDialog {
        id: eventDialog
        form: EventDialogTestForm
    }

    OrvantaTestCase {
        name: "SongEventDialog"

        function initTestCase() {
            Fakes.engine.addVoice("Anna", "de-DE", "de-1")
            Fakes.engine.addVoice("Sam", "en_US", "en-2")
        }
        function cleanup() {
            const dialog = eventDialog.dialog
            if (dialog) {
                dialog.close()
                tryVerify(() => eventDialog.dialog === null)
            }
            Fakes.engine.clearFailure("getAvailableVoices")
            EventDialogTestForm.clear()
        }
        function open(eventId) {
            eventDialog.openFor(eventId)
            let dialog = null
            tryVerify(() => (dialog = eventDialog.dialog) !== null && dialog.opened)
            return dialog
        }
        function part(dialog, name) {
            return findChild(dialog, name)
        }
        function type(dialog, name, text) {
            const input = findChild(part(dialog, name), "textInput")
            mouseClick(input)
            keySequence("ctrl+a")
            keyClick(Qt.Key_Delete)
            for (const c of text) keyClick(c)
        }
        function choose(dialog, chooser, label) {
            const card = part(dialog, chooser)
            const index = card.options.indexOf(label)
            verify(index >= 0, label)
            card.changeAction(card.options[index])
        }
        function errorOf(dialog, name) {
            const error = findChild(part(dialog, name), "textFieldError")
            return error.visible ? error.text : ""
        }
        function save(dialog) {
            mouseClick(part(dialog, "songEventDialogSave"))
        }
        function shoot(name) {
            wait(300)
            grabImage(root).save(Fakes.screenshotDir + "/" + name + ".png")
        }

        function test_addShowsTheDefaultsAndSavesATrimmedLabel() {
            const dialog = open("")
            compare(dialog.title, "Add song event")
            compare(part(dialog, "songEventAudioCueTypeField").value, "None")
            compare(part(dialog, "songEventAudioCueTypeField").options,
                    ["None", "Interval signal", "Max signal", "Low pulse", "Mid pulse", "High pulse", "Voice",
                     "Custom file"])
            compare(findChild(part(dialog, "songEventBarsBeforeField"), "textInput").text, "0")
            for (const hidden of ["songEventVoiceTextField", "songEventVoiceIdentifierField",
                                  "songEventVoicePreviewRow", "songEventCustomFilePickerRow",
                                  "songEventCustomFilePreviewRow"])
                verify(!part(dialog, hidden).visible, hidden)

            type(dialog, "songEventBarIndexField", "17")
            save(dialog)
            compare(errorOf(dialog, "songEventBarIndexField"), "Bar index must be at most 16")
            compare(errorOf(dialog, "songEventLabelField"), "Label must not be empty")
            verify(dialog.opened)

            type(dialog, "songEventBarIndexField", "4")
            type(dialog, "songEventLabelField", " Intro ")
            save(dialog)
            tryVerify(() => eventDialog.dialog === null)
            const events = EventDialogTestForm.events()
            compare(events.length, 1)
            compare(events[0].barIndex, 4)
            compare(events[0].label, "Intro")
            compare(events[0].barsBefore, 0)
            compare(events[0].cueType, undefined)
        }

        function test_voiceCueWithMenuAndPreview() {
            EventDialogTestForm.setVoiceEvent("e1", 3, "Bridge", "Chorus", "gone")
            const dialog = open("e1")
            compare(dialog.title, "Edit song event")
            const voices = part(dialog, "songEventVoiceIdentifierField")
            tryVerify(() => voices.visible)
            compare(voices.options, ["Default", "Anna (de-DE)", "Sam (en_US)"])
            compare(voices.value, "Default")  // the stored voice is no longer offered
            verify(!part(dialog, "songEventVoiceStatusText").visible)

            const preview = part(dialog, "songEventVoicePreviewButton")
            verify(preview.interactive)
            compare(preview.Accessible.name, "Preview voice")
            type(dialog, "songEventVoiceTextField", "")
            verify(!preview.interactive)
            type(dialog, "songEventVoiceTextField", "N")
            verify(preview.interactive)
            type(dialog, "songEventVoiceTextField", "Next song")
            choose(dialog, "songEventVoiceIdentifierField", "Sam (en_US)")
            shoot("song_event_dialog_voice")

            Fakes.engine.delay("speakCue", 1000)
            mouseClick(preview)
            tryCompare(preview, "tooltip", "Stop preview")
            compare(preview.Accessible.name, "Stop preview")
            compare(part(dialog, "songEventVoicePreviewText").text, "Playing...")
            // Closing while the voice speaks stops it.
            const stops = Fakes.engine.count("stop")
            dialog.close()
            tryVerify(() => Fakes.engine.count("stop") === stops + 1)
            Fakes.advance(1000)
            Fakes.engine.delay("speakCue", 0)
            compare(EventDialogTestForm.events()[0].voiceIdentifier, "gone")  // Cancel keeps the event

            const again = open("e1")
            tryVerify(() => part(again, "songEventVoiceIdentifierField").visible)
            choose(again, "songEventVoiceIdentifierField", "Anna (de-DE)")
            save(again)
            tryVerify(() => eventDialog.dialog === null)
            const saved = EventDialogTestForm.events()[0]
            compare(saved.id, "e1")
            compare(saved.voiceIdentifier, "de-1")
            compare(saved.volumePercent, 80)
        }

        function test_voiceStatusTextWhenTheVoicesCannotBeLoaded() {
            Fakes.engine.fail("getAvailableVoices", "no speech")
            const dialog = open("")
            choose(dialog, "songEventAudioCueTypeField", "Voice")
            const status = part(dialog, "songEventVoiceStatusText")
            tryVerify(() => status.visible)
            compare(status.text, "Voice cues are not available on this device.")
            compare(status.color, Theme.error)
            verify(!part(dialog, "songEventVoiceIdentifierField").visible)
            type(dialog, "songEventVoiceTextField", "Go")
            shoot("song_event_dialog_voice_status")
        }

        function test_customFilePickPreviewAndReplacedFile() {
            EventDialogTestForm.setFileEvent("e2", 2, "Drop", "/stored/old.wav", "old.wav")
            const dialog = open("e2")
            compare(part(dialog, "songEventCustomFileName").text, "old.wav")
            const a = EventDialogTestForm.makeAudioFile("count-in-voice-with-a-rather-long-name.wav")
            Fakes.fileDialogs.queueOpen(a, "count-in-voice-with-a-rather-long-name.wav")
            mouseClick(part(dialog, "songEventPickCustomFileButton"))
            tryCompare(part(dialog, "songEventCustomFileName"), "text", "count-in-voice-with-a-rather-long-name.wav")
            verify(part(dialog, "songEventCustomFilePreviewRow").visible)
            verify(!part(dialog, "songEventCustomFileError").visible)
            mouseClick(part(dialog, "songEventCustomFilePreviewButton"))
            tryVerify(() => Fakes.engine.count("playLinkedAudio") === 1)
            shoot("song_event_dialog_custom_file")
            save(dialog)
            tryVerify(() => eventDialog.dialog === null)
            compare(EventDialogTestForm.events()[0].customFileDisplayName, "count-in-voice-with-a-rather-long-name.wav")
            compare(EventDialogTestForm.queued(), ["/stored/old.wav"])
        }

        function test_customFileWithoutAFileStaysOpen() {
            const dialog = open("")
            type(dialog, "songEventBarIndexField", "1")
            type(dialog, "songEventLabelField", "Drop")
            choose(dialog, "songEventAudioCueTypeField", "Custom file")
            compare(part(dialog, "songEventCustomFileName").text, "No file selected")
            compare(part(dialog, "songEventCustomFileName").color, Theme.secondaryText)
            const error = part(dialog, "songEventCustomFileError")
            verify(error.visible)
            compare(error.text, "Custom file path must not be empty")
            verify(!part(dialog, "songEventCustomFilePreviewRow").visible)
            shoot("song_event_dialog_custom_file_missing")
            save(dialog)
            verify(dialog.opened)
            compare(EventDialogTestForm.events().length, 0)
        }
    }
}
