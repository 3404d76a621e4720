import QtQuick
import QtTest
import Orvanta.App
import Orvanta.Testing
import Orvanta.Widgets
import Orvanta.Setlists
import Orvanta.SetlistsTesting

// The setlists list over the real database: states, rows, the name, delete and song dialogs.
Item {
    id: root
    width: 900
    height: 700

    // The page colour behind the screen, as in the shell.
    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    property var selected: []

    Component {
        id: screenComponent
        SetlistsScreen {
            anchors.fill: parent
            onSetlistSelected: id => root.selected.push(id)
        }
    }
    Loader {
        id: loader
        anchors.fill: parent
    }

    OrvantaTestCase {
        name: "SetlistsList"

        function init() {
            for (const id of ["a", "b", "c"]) SetlistSeed.deleteSetlist(id)
            root.selected = []
        }
        function cleanup() {
            loader.sourceComponent = undefined
        }
        function load(standalone) {
            loader.sourceComponent = screenComponent
            loader.item.standalone = standalone === true
            tryVerify(() => SetlistScreens.list.status === SetlistsListProvider.Ready)
            return loader.item
        }
        function find(name) {
            return findChild(loader.item, name)
        }
        function rowTile(id) {
            const row = find("setlistRow-" + id)
            return row ? findChild(row, "setlistTile") : null
        }
        // Opens a row's menu once the row has finished entering; the open menu.
        function openMenu(id) {
            tryVerify(() => rowTile(id) !== null && find("setlistRow-" + id).entered, 5000, id)
            const button = findChild(rowTile(id), "setlistMenuButton")
            compare(button.Accessible.name, "Setlist actions")
            mouseClick(button)
            tryVerify(() => button.menu.opened)
            return button.menu
        }
        // A dialog the screen opened, once it is open.
        function findOverlay(name) {
            let dialog = null
            tryVerify(() => { dialog = findChild(loader.item, name); return dialog !== null && dialog.opened })
            return dialog
        }
        function gone(name) {
            return findChild(loader.item, name) === null
        }
        function seedThree() {
            SetlistSeed.saveSetlist({ id: "a", title: "Old", minutesAgo: 30, items: [] })
            SetlistSeed.saveSetlist({ id: "b", title: "<b>Bold</b>", minutesAgo: 20,
                                      items: [{ id: "i1", songId: "x", songTitle: "One" }] })
            SetlistSeed.saveSetlist({ id: "c", title: "New", minutesAgo: 10, items: [
                { id: "i2", songId: "x", songTitle: "One" }, { id: "i3", songId: "y", songTitle: "Two" },
                { id: "i4", songId: "z", songTitle: "Three" }] })
        }

        function test_emptyStateAndItsActionOpenTheNameDialog() {
            load(false)
            const empty = find("setlistsEmpty")
            tryVerify(() => empty.visible)
            compare(findChild(empty, "emptyTitle").text, "No setlists yet")
            compare(findChild(empty, "emptyMessage").text, "Create your first setlist to get started.")
            const action = findChild(empty, "emptyAction")
            mouseClick(action)
            const dialog = findOverlay("nameDialog")
            verify(dialog)
            compare(dialog.title, "New Setlist")
            compare(findChild(dialog, "textFieldHint").text, "Setlist name")
            compare(dialog.background.color, Qt.color("#222230"))
            dialog.close()
            tryVerify(() => gone("nameDialog"))
        }

        function test_rowsNewestFirstWithCountsAndPlainTitles() {
            seedThree()
            load(false)
            tryVerify(() => SetlistScreens.list.count === 3)
            const list = find("setlistsList")
            tryVerify(() => list.visible)
            const expected = [["c", "New", "3 songs"], ["b", "<b>Bold</b>", "1 song"], ["a", "Old", "0 songs"]]
            for (let i = 0; i < expected.length; ++i) {
                // Rows are made once the view has laid out, which takes a while on a busy machine.
                let tile = null
                tryVerify(() => (tile = rowTile(expected[i][0])) !== null, 5000, expected[i][0])
                compare(findChild(tile, "tileTitle").text, expected[i][1])
                compare(findChild(tile, "tileTitle").textFormat, Text.PlainText)
                compare(findChild(tile, "tileSubtitle").text, expected[i][2])
            }
            verify(rowTile("c").y < rowTile("b").parent.y + 1 || find("setlistRow-c").y < find("setlistRow-b").y)
            compare(find("listHeaderTitle").text, "Setlists")
            loader.item.selectedSetlistId = "b"
            verify(rowTile("b").selected)
            verify(!rowTile("a").selected)
            mouseClick(rowTile("a"))
            compare(root.selected, ["a"])
            wait(400)
            const shot = grabImage(root)
            shot.save(Fakes.screenshotDir + "/setlists_list.png")
        }

        function test_createTrimsAndBlankNamesKeepTheDialogOpen() {
            load(false)
            mouseClick(find("listCreateButton"))
            const dialog = findOverlay("nameDialog")
            const input = findChild(dialog, "textInput")
            tryVerify(() => input.activeFocus)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Space)
            mouseClick(findChild(dialog, "nameSave"))
            verify(dialog.opened)
            mouseClick(input)
            keySequence("ctrl+a")
            keyClick(Qt.Key_Space)
            for (const c of "Gig") keyClick(c)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            tryVerify(() => SetlistScreens.list.count === 1)
            compare(SetlistScreens.list.titleOf(SetlistScreens.list.model.data(SetlistScreens.list.model.index(0, 0), 257)), "Gig")
            // Clean up the created setlist.
            const id = SetlistScreens.list.model.data(SetlistScreens.list.model.index(0, 0), 257)
            SetlistSeed.deleteSetlist(id)
        }

        function test_menuRenameKeepsThePlaceAndDeleteAsksFirst() {
            seedThree()
            load(false)
            tryVerify(() => rowTile("b") !== null)
            App.liveViewContext.setMetronome()
            const menu = openMenu("b")
            compare(menu.count, 4)
            compare([menu.itemAt(0).text, menu.itemAt(1).text, menu.itemAt(2).text, menu.itemAt(3).text],
                    ["Export", "Add song", "Rename", "Delete"])
            mouseClick(menu.itemAt(2))
            const rename = findOverlay("nameDialog")
            compare(rename.title, "Rename Setlist")
            compare(findChild(rename, "textInput").text, "<b>Bold</b>")
            tryVerify(() => findChild(rename, "textInput").activeFocus)
            keySequence("ctrl+a")
            for (const c of "Mid") keyClick(c)
            mouseClick(findChild(rename, "nameSave"))
            tryVerify(() => SetlistSeed.stored("b").title === "Mid")
            tryVerify(() => findChild(rowTile("b"), "tileTitle").text === "Mid")
            verify(find("setlistRow-c").y < find("setlistRow-b").y && find("setlistRow-b").y < find("setlistRow-a").y)

            // Cancel, then an outside tap, then Delete.
            for (const way of ["cancel", "outside", "delete"]) {
                const m = openMenu("a")
                mouseClick(m.itemAt(3))
                const dialog = findOverlay("confirmDialog")
                compare(findChild(dialog, "confirmMessage").text, "Delete \"Old\"? This cannot be undone.")
                if (way === "cancel") mouseClick(findChild(dialog, "confirmCancel"))
                else if (way === "outside") mouseClick(root, 5, 5)
                else mouseClick(findChild(dialog, "confirmAccept"))
                tryVerify(() => gone("confirmDialog"))
                if (way !== "delete") compare(SetlistSeed.setlistCount(), 3)
            }
            tryCompare(SetlistScreens.list, "count", 2)
        }

        function test_exportOpensTheExportSheetForTheSetlist() {
            seedThree()
            load(false)
            const menu = openMenu("b")
            mouseClick(menu.itemAt(0))
            let sheet = null
            tryVerify(() => (sheet = findChild(root.Window.contentItem, "exportSheet")) !== null && sheet.controller !== null)
            compare(findChild(sheet, "exportHeading").text, "Export <b>Bold</b>")
            compare(findChild(sheet, "exportHeading").textFormat, Text.PlainText)
            keyClick(Qt.Key_Escape)
            tryVerify(() => findChild(root.Window.contentItem, "exportSheet") === null)
        }

        function test_deleteClearsTheActiveEditorSetlistOnlyForItsId() {
            seedThree()
            load(false)
            tryVerify(() => rowTile("a") !== null)
            // The editor publishes "c" as the active editor setlist.
            const editor = Qt.createQmlObject('import Orvanta.Setlists; SetlistEditorSource { setlistId: "c" }', root)
            tryVerify(() => App.activeEditorSetlist.itemId === "c")
            for (const id of ["a", "c"]) {
                const m = openMenu(id)
                mouseClick(m.itemAt(3))
                mouseClick(findChild(findOverlay("confirmDialog"), "confirmAccept"))
                tryVerify(() => SetlistSeed.stored(id).id === undefined)
                if (id === "a") compare(App.activeEditorSetlist.itemId, "c")
            }
            compare(App.activeEditorSetlist.present, false)
            editor.destroy()
        }

        function test_songBrowserAddsDuplicatesWithBothFlagsOn() {
            SetlistSeed.saveSetlist({ id: "a", title: "Solo", minutesAgo: 1, items: [] })
            load(false)
            tryVerify(() => rowTile("a") !== null)
            const songId = SetlistSeed.addSong("<i>Intro</i>", 120, 4, 4)
            for (let round = 0; round < 2; ++round) {
                const m = openMenu("a")
                mouseClick(m.itemAt(1))
                const dialog = findOverlay("songBrowserDialog")
                compare(dialog.title, "Add song")
                let row = null
                tryVerify(() => (row = findChild(findChild(dialog, "songBrowserList"), "songBrowserRow-" + songId)) !== null)
                compare(findChild(row, "tileSubtitle").text, "120 BPM \u00b7 4/4")
                compare(findChild(row, "tileTitle").text, "<i>Intro</i>")
                verify(!row.selected)
                if (round === 0) {
                    wait(300)
                    grabImage(root).save(Fakes.screenshotDir + "/setlists_song_browser.png")
                }
                mouseClick(row)
                tryVerify(() => (SetlistSeed.stored("a").items || []).length === round + 1)
            }
            const items = SetlistSeed.stored("a").items
            verify(items[0].id !== items[1].id)
            for (const item of items) {
                compare(item.songId, songId)
                compare(item.playbackEnabled, true)
                compare(item.playAttachedAudio, true)
            }
            SetlistSeed.deleteSong(songId)
        }

        function test_songBrowserWithNoSongsCanOnlyBeCancelled() {
            SetlistSeed.saveSetlist({ id: "a", title: "Solo", minutesAgo: 1, items: [] })
            load(false)
            tryVerify(() => rowTile("a") !== null)
            const m = openMenu("a")
            mouseClick(m.itemAt(1))
            const dialog = findOverlay("songBrowserDialog")
            tryVerify(() => findChild(dialog, "noSongsText").visible)
            compare(findChild(dialog, "noSongsText").text, "No songs available")
            mouseClick(findChild(dialog, "songBrowserCancel"))
            tryVerify(() => gone("songBrowserDialog"))
            compare(SetlistSeed.stored("a").items.length, 0)
        }

        function test_standalonePageHasAppBarAndFloatingButton() {
            seedThree()
            load(true)
            tryVerify(() => find("listCreateFab") !== null)
            compare(find("appBarTitle").text, "Setlists")
            mouseClick(find("listCreateFab"))
            const dialog = findOverlay("nameDialog")
            verify(dialog)
            wait(400)
            grabImage(root).save(Fakes.screenshotDir + "/setlists_list_standalone_dialog.png")
            dialog.close()
            tryVerify(() => gone("nameDialog"))
        }
    }
}
