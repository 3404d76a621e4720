import QtQuick
import QtTest
import Orvanta.App
import Orvanta.Songs
import Orvanta.Testing
import Orvanta.Widgets

// Export from the songs list through the real export engine and ffmpeg, saved through the fake
// save dialog.
Item {
    id: root
    width: 900
    height: 800

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    SongsScreen {
        id: screen
        anchors.fill: parent
    }

    OrvantaTestCase {
        name: "SongsExport"

        readonly property var songs: App.entry("songsListProvider")

        function openSheet(title) {
            let tile = null
            tryVerify(() => {
                const row = findChild(screen, "songRow0")
                tile = row ? findChild(row, "songTile") : null
                return tile !== null && row.entered
            })
            compare(tile.title, title)
            const button = findChild(tile, "songMenuButton")
            mouseClick(button)
            tryVerify(() => button.menu.opened)
            mouseClick(button.menu.itemAt(0))
            let sheet = null
            tryVerify(() => { sheet = findChild(root.Window.contentItem, "exportSheet"); return sheet !== null && sheet.controller !== null })
            // The opening drops what an earlier one left, on the next turn of the (virtual) loop.
            Fakes.advance(1)
            return sheet
        }

        function closeSheet() {
            keyClick(Qt.Key_Escape)
            tryVerify(() => findChild(root.Window.contentItem, "exportSheet") === null)
        }

        function test_exportASongAndSaveIt() {
            tryCompare(songs, "status", SongsListProvider.Ready)
            App.entry("songsScreenControllerProvider").requestCreate("Intro/Outro: Take 2!")
            tryCompare(songs, "count", 1)
            const sheet = openSheet("Intro/Outro: Take 2!")
            compare(findChild(sheet, "exportHeading").text, "Export Intro/Outro: Take 2!")
            verify(!findChild(sheet, "exportLayoutSegments").visible)
            // 120 BPM 4/4: 2 count-in bars and 32 song bars of 2 s.
            tryCompare(findChild(sheet, "exportDurationText"), "text", "Duration: 1m 8s")
            mouseClick(findChild(sheet, "exportToggle_countIn"))
            tryCompare(findChild(sheet, "exportDurationText"), "text", "Duration: 1m 4s")
            mouseClick(findChild(sheet, "exportToggle_clickTrack"))
            wait(50)
            compare(findChild(sheet, "exportDurationText").text, "Duration: 1m 4s")
            mouseClick(findChild(sheet, "exportToggle_clickTrack"))
            grabImage(root).save("songs_export_sheet_" + Fakes.variant + ".png")

            mouseClick(findChild(sheet, "exportStartButton"))
            tryCompare(sheet, "view", "complete", 60000)
            compare(findChild(sheet, "exportResultHeading").text, "Export Complete")
            const target = Fakes.folder + "/saved.mp3"
            Fakes.fileDialogs.queueSave(target)
            mouseClick(findChild(sheet, "exportSaveButton"))
            tryCompare(Fakes.fileDialogs, "saveCount", 1)
            tryCompare(sheet.controller, "saving", false)
            verify(Fakes.fileDialogs.lastSaveTitle().length > 0)
            compare(sheet.view, "complete", "the view stays after a save")
            grabImage(root).save("songs_export_complete_" + Fakes.variant + ".png")
            closeSheet()

            // Reopening shows the options again.
            const again = openSheet("Intro/Outro: Take 2!")
            tryCompare(again, "view", "options")
            closeSheet()
        }

        function test_aSongDeletedBeforeExportFailsWithItsId() {
            tryCompare(songs, "status", SongsListProvider.Ready)
            App.entry("songsScreenControllerProvider").requestCreate("Gone soon")
            tryVerify(() => songs.count >= 1)
            const id = songs.model.data(songs.model.index(0, 0), Qt.UserRole + 1)
            const sheet = openSheet("Gone soon")
            App.entry("songsScreenControllerProvider").requestDelete(id)
            tryVerify(() => songs.song(id).songId === undefined)
            mouseClick(findChild(sheet, "exportStartButton"))
            tryCompare(sheet, "view", "failed", 30000)
            compare(findChild(sheet, "exportFailureMessage").text, "Song not found: " + id)
            mouseClick(findChild(sheet, "exportTryAgainButton"))
            tryCompare(sheet, "view", "options")
            closeSheet()
        }
    }
}
