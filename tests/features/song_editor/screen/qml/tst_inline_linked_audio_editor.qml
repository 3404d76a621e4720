import QtQuick
import QtTest
import Orvanta.App
import Orvanta.Testing
import Orvanta.Widgets
import Orvanta.SongEditor
import Orvanta.SongEditorTesting

// The inline linked-audio editor in a card like the form's linked-audio section, over a fake form,
// the recording engine and the application's own waveform loader on a real WAV file.
Item {
    id: root
    width: 720
    height: 600

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    FakeSongForm {
        id: songForm
    }

    Component {
        id: cardComponent
        OVCard {
            width: 640
            Column {
                width: 640 - 48
                spacing: 12
                OVText {
                    text: "Linked Audio"
                    textStyle: Theme.titleMedium
                }
                OVText {
                    text: "Backing Track.wav"
                    color: Theme.secondaryText
                }
                InlineLinkedAudioEditor {
                    objectName: "editor"
                    width: parent.width
                    form: songForm
                }
            }
        }
    }
    Loader {
        id: loader
        x: 40
        y: 24
    }

    OrvantaTestCase {
        name: "InlineLinkedAudioEditor"
        when: windowShown

        property string wave: ""

        function initTestCase() {
            wave = songForm.writeWave(Fakes.folder + "/Backing Track.wav", 10000)
            verify(wave !== "")
        }
        function init() {
            songForm.setLinkedAudio(wave, "Backing Track.wav", 2000, 70, true)
            loader.sourceComponent = cardComponent
            tryVerify(() => editor().model !== null && editor().model.hasWaveform, 10000)
        }
        function cleanup() {
            loader.sourceComponent = undefined
        }
        function editor() {
            return findChild(loader.item, "editor")
        }
        function find(name) {
            return findChild(loader.item, name)
        }
        function drag(item, dx) {
            const y = item.height / 2
            let x = item.width / 2
            mousePress(item, x, y)
            const steps = 20
            for (let i = 1; i <= steps; ++i)
                mouseMove(item, x + dx * i / steps, y, 16, Qt.LeftButton)
            mouseRelease(item, x + dx, y)
        }

        function test_keys() {
            for (const key of ["songLinkedAudioPreviewButton", "songLinkedAudioWaveformEditor",
                               "songLinkedAudioWaveformCursor", "songLinkedAudioOffsetMinus100Button",
                               "songLinkedAudioOffsetMinus10Button", "songLinkedAudioOffsetField",
                               "songLinkedAudioOffsetPlus10Button", "songLinkedAudioOffsetPlus100Button",
                               "songLinkedAudioPlayInLiveModeSwitch"])
                verify(find(key) !== null, key)
            compare(find("songLinkedAudioOffsetMinus100Button").label, "\u2212100")
            compare(find("songLinkedAudioPreviewButton").label, "Preview")
            compare(find("songLinkedAudioWaveformEditor").height, 132)
            compare(find("songLinkedAudioOffsetField").text, "2000")
        }

        function test_drag_moves_the_stored_offset() {
            const strip = find("songLinkedAudioWaveformEditor")
            // Right: later in the file, by at most 0.35 of the 1.8 s window for the distance.
            drag(strip, strip.width / 2)
            tryVerify(() => songForm.offsetMillis > 2000)
            verify(songForm.offsetMillis <= 2315, songForm.offsetMillis)
            compare(find("songLinkedAudioOffsetField").text, String(songForm.offsetMillis))
            // Left, beyond the start: 0.
            songForm.setLinkedAudio(wave, "Backing Track.wav", 100, 70, true)
            drag(strip, -strip.width)
            tryCompare(songForm, "offsetMillis", 0)
            compare(songForm.linkedAudioPath, wave)
        }

        function test_steps_field_and_switch() {
            mouseClick(find("songLinkedAudioOffsetPlus100Button"))
            compare(songForm.offsetMillis, 2100)
            mouseClick(find("songLinkedAudioOffsetMinus10Button"))
            compare(songForm.offsetMillis, 2090)
            find("songLinkedAudioOffsetField").controller.text = "99999"
            compare(songForm.offsetMillis, 10000)  // the file's length
            compare(find("songLinkedAudioOffsetField").text, "10000")
            find("songLinkedAudioOffsetField").controller.text = "abc"
            compare(find("songLinkedAudioOffsetField").errorText, "Offset must be a number")
            compare(songForm.offsetMillis, 10000)
            mouseClick(find("songLinkedAudioPlayInLiveModeSwitch"))
            compare(songForm.playInLiveMode, false)
        }

        function test_preview_and_screenshot() {
            mouseClick(find("songLinkedAudioPreviewButton"))
            tryCompare(find("songLinkedAudioPreviewButton"), "label", "Stop")
            verify(Fakes.engine.calls.indexOf("playLinkedAudio " + wave + " 2000000 0.8") >= 0,
                   Fakes.engine.calls.join(", "))
            waitForRendering(loader.item)
            grabImage(root).save(Fakes.screenshotDir + "/linked_audio_card_" + Fakes.variant + ".png")
            mouseClick(find("songLinkedAudioPreviewButton"))
            tryCompare(find("songLinkedAudioPreviewButton"), "label", "Preview")
        }

        function test_missing_file_keeps_the_offset() {
            loader.sourceComponent = undefined
            songForm.setLinkedAudio(Fakes.folder + "/support/linked_audio/gone.wav", "gone.wav", 12345, 70, true)
            loader.sourceComponent = cardComponent
            tryCompare(find("songLinkedAudioWaveformError"), "visible", true)
            compare(find("songLinkedAudioWaveformError").text, "Could not load waveform.")
            compare(songForm.offsetMillis, 12345)
            drag(find("songLinkedAudioWaveformEditor"), 200)
            compare(songForm.offsetMillis, 12345)
            mouseClick(find("songLinkedAudioOffsetPlus100Button"))
            compare(songForm.offsetMillis, 12445)
            waitForRendering(loader.item)
            grabImage(root).save(Fakes.screenshotDir + "/linked_audio_card_missing_" + Fakes.variant + ".png")
        }
    }
}
