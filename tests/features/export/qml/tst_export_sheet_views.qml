import QtQuick
import QtTest
import Orvanta.Export
import Orvanta.Testing
import Orvanta.Widgets

// The sheet's four views over a stand-in for its controller: texts, colours, which parts show.
Item {
    id: root
    width: 520
    height: 720

    QtObject {
        id: fake
        property string view: "options"
        property string heading: "Export <b>Set</b>"
        property bool isSetlist: false
        property bool estimating: true
        property string durationText: "Estimating duration..."
        property bool clickTrack: true
        property bool songAudio: true
        property bool audioCues: true
        property bool countIn: true
        property bool splitOnManual: false
        property real progress: 0
        property string percentText: "0%"
        property var warnings: []
        property string message: ""
        property bool saving: false
        property var calls: []
        signal transientMessage(string text)
        function exportMp3() { calls.push("exportMp3") }
        function save() { calls.push("save") }
        function cancelExport() { calls.push("cancelExport") }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    ExportSheet {
        id: sheet
        width: root.width
        controller: fake
    }

    OrvantaTestCase {
        name: "ExportSheetViews"

        function init() {
            fake.view = "options"
            fake.isSetlist = false
            fake.estimating = true
            fake.durationText = "Estimating duration..."
            fake.splitOnManual = false
            fake.clickTrack = true
            fake.countIn = true
            fake.progress = 0
            fake.percentText = "0%"
            fake.warnings = []
            fake.message = ""
            fake.saving = false
            fake.calls = []
            findChild(sheet, "transientMessage").visible = false
        }

        function shown(name) {
            const item = findChild(sheet, name)
            return item !== null && item.visible
        }

        function pixelOf(image, item) {
            const p = item.mapToItem(root, item.width / 2, item.height / 2)
            return image.pixel(Math.round(p.x), Math.round(p.y))
        }

        function sameColor(a, b) {
            return Math.abs(a.r - b.r) < 0.05 && Math.abs(a.g - b.g) < 0.05 && Math.abs(a.b - b.b) < 0.05
        }

        function test_songOptionsHaveNoFileLayout() {
            compare(findChild(sheet, "exportHeading").text, "Export <b>Set</b>")
            compare(findChild(sheet, "exportHeading").textFormat, Text.PlainText)
            compare(findChild(sheet, "exportDurationText").text, "Estimating duration...")
            verify(!shown("exportLayoutSegments"))
            fake.estimating = false
            fake.durationText = "Duration: 3m 5s"
            compare(findChild(sheet, "exportDurationText").text, "Duration: 3m 5s")
            grabImage(root).save("export_sheet_options_song.png")
            mouseClick(findChild(sheet, "exportToggle_clickTrack"))
            compare(fake.clickTrack, false)
            mouseClick(findChild(sheet, "exportToggle_countIn"))
            compare(fake.countIn, false)
            mouseClick(findChild(sheet, "exportStartButton"))
            compare(fake.calls, ["exportMp3"])
        }

        function test_setlistLayoutIsOneOfTwoSegments() {
            fake.isSetlist = true
            verify(shown("exportLayoutSegments"))
            const single = findChild(sheet, "exportLayout0")
            const split = findChild(sheet, "exportLayout1")
            verify(single.selected && !split.selected)
            let image = grabImage(root)
            verify(sameColor(image.pixel(Math.round(single.mapToItem(root, 6, 6).x), Math.round(single.mapToItem(root, 6, 6).y)), Theme.accent))
            mouseClick(split)
            compare(fake.splitOnManual, true)
            verify(split.selected && !single.selected)
            mouseClick(split)
            compare(fake.splitOnManual, true, "the selection never empties")
            grabImage(root).save("export_sheet_options_setlist.png")
        }

        function test_progressShowsTheBarAndThePercentage() {
            fake.view = "progress"
            verify(shown("exportProgressView"))
            verify(!shown("exportOptionsView"))
            compare(findChild(sheet, "exportPercent").text, "0%")
            verify(!findChild(sheet, "exportProgressFill").visible, "empty at 0")
            compare(findChild(sheet, "exportPercent").font.family, Theme.fontMono)
            fake.progress = 0.5
            fake.percentText = "50%"
            const track = findChild(sheet, "exportProgressTrack")
            compare(findChild(sheet, "exportProgressFill").width, track.width / 2)
            grabImage(root).save("export_sheet_progress.png")
            mouseClick(findChild(sheet, "exportCancelButton"))
            compare(fake.calls, ["cancelExport"])
        }

        function test_completionShowsEachWarningInAmberAndSaves() {
            fake.view = "complete"
            verify(shown("exportCompleteView"))
            compare(findChild(sheet, "exportResultHeading").text, "Export Complete")
            compare(findChild(sheet, "exportWarning0"), null)
            fake.warnings = ["Linked audio not found: a.wav", "Cue file missing"]
            verify(shown("exportWarning1"))
            const image = grabImage(root)
            image.save("export_sheet_complete.png")
            compare(findChild(sheet, "exportResultIcon").color, Theme.success)
            compare(findChild(findChild(sheet, "exportWarning0"), "exportWarningIcon").color, Qt.color("#FFFBBF24"))
            compare(Theme.success, Qt.color("#FF4ADE80"))
            mouseClick(findChild(sheet, "exportSaveButton"))
            compare(fake.calls, ["save"])
            fake.saving = true
            verify(!findChild(sheet, "exportSaveButton").interactive, "Save is disabled while saving")
        }

        function test_failureShowsTheMessageAndTryAgain() {
            fake.view = "failed"
            fake.message = "Song not found: gone"
            verify(shown("exportFailedView"))
            compare(findChild(sheet, "exportResultHeading").text, "Export Failed")
            compare(findChild(sheet, "exportFailureMessage").text, "Song not found: gone")
            compare(findChild(sheet, "exportResultIcon").color, Qt.color("#FFF87171"))
            grabImage(root).save("export_sheet_failed.png")
            mouseClick(findChild(sheet, "exportTryAgainButton"))
            compare(fake.calls, ["cancelExport"])
        }

        function test_aTransientMessageShowsItsText() {
            fake.transientMessage("Save failed: disk full")
            const message = findChild(sheet, "transientMessage")
            verify(message.visible)
            compare(findChild(message, "transientText").text, "Save failed: disk full")
        }
    }
}
