import QtQuick
import QtTest
import Orvanta.App
import Orvanta.Songs
import Orvanta.Testing
import Orvanta.Widgets

// The songs list over the harness registry: the real repository on a database of its own.
Item {
    id: root
    width: 900
    height: 700

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    SongsScreen {
        id: screen
        anchors.fill: parent
    }

    SignalSpy {
        id: selected
        target: screen
        signalName: "songSelected"
    }

    OrvantaTestCase {
        name: "SongsScreen"

        readonly property var songs: App.entry("songsListProvider")
        readonly property int idRole: Qt.UserRole + 1
        readonly property int titleRole: Qt.UserRole + 2

        function rowTitle(i) { return songs.model.data(songs.model.index(i, 0), titleRole) }
        function rowId(i) { return songs.model.data(songs.model.index(i, 0), idRole) }

        function init() {
            screen.standalone = false
            screen.selectedSongId = ""
            tryCompare(songs, "status", SongsListProvider.Ready)
            const controller = App.entry("songsScreenControllerProvider")
            for (let i = 0; i < songs.count; ++i)
                controller.requestDelete(rowId(i))
            tryCompare(songs, "count", 0)
            selected.clear()
        }

        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function openDialog(name) {
            let dialog = null
            tryVerify(() => { dialog = findChild(screen, name); return dialog !== null && dialog.opened })
            return dialog
        }

        function waitClosed(name) {
            tryVerify(() => findChild(screen, name) === null)
        }

        function createSong(title) {
            const before = songs.count
            screen.promptCreate()
            const dialog = openDialog("nameDialog")
            findChild(dialog, "nameField").input.text = title
            mouseClick(findChild(dialog, "nameSave"))
            waitClosed("nameDialog")
            tryCompare(songs, "count", before + 1)
        }

        function row(i) {
            let found = null
            tryVerify(() => { found = findChild(screen, "songRow" + i); return found !== null && found.entered })
            return findChild(found, "songTile")
        }

        function chooseMenuEntry(i, entry) {
            const button = findChild(row(i), "songMenuButton")
            compare(button.Accessible.name, "More actions")
            mouseClick(button)
            tryVerify(() => button.menu.opened)
            const index = ["Export", "Rename", "Delete"].indexOf(entry)
            compare(button.menu.itemAt(index).text, entry)
            mouseClick(button.menu.itemAt(index))
        }

        function test_emptyStateOpensTheNameDialogAndBlanksKeepItOpen() {
            const empty = findChild(screen, "songsEmpty")
            tryCompare(empty, "visible", true)
            compare(findChild(empty, "emptyTitle").text, "No songs yet")
            compare(findChild(empty, "emptyMessage").text, "Create your first song to get started.")
            mouseClick(findChild(empty, "emptyAction"))
            const dialog = openDialog("nameDialog")
            compare(dialog.title, "New Song")
            const field = findChild(dialog, "nameField")
            compare(findChild(field, "textFieldHint").text, "Song name")
            tryVerify(() => field.input.activeFocus)
            typeText("   ")
            keyClick(Qt.Key_Return)
            wait(50)
            verify(dialog.opened, "blank names keep the dialog open")
            typeText(" Intro ")
            keyClick(Qt.Key_Return)
            waitClosed("nameDialog")
            tryCompare(songs, "count", 1)
            compare(rowTitle(0), "Intro")
            const tile = row(0)
            compare(tile.title, "Intro")
            compare(tile.subtitle, "120 BPM \u00b7 4/4")
            grabImage(root).save("songs_list_" + Fakes.variant + ".png")
        }

        function test_cancelAndDismissCreateNothing() {
            mouseClick(findChild(screen, "listCreateButton"))
            let dialog = openDialog("nameDialog")
            findChild(dialog, "nameField").input.text = "Never"
            mouseClick(findChild(dialog, "nameCancel"))
            waitClosed("nameDialog")
            screen.promptCreate()
            dialog = openDialog("nameDialog")
            findChild(dialog, "nameField").input.text = "Never either"
            keyClick(Qt.Key_Escape)
            waitClosed("nameDialog")
            wait(100)
            compare(songs.count, 0)
        }

        function test_newerSongsAreListedFirstAndATapSelects() {
            createSong("Older")
            wait(1100)  // creation times are stored to the second
            createSong("Newer")
            compare(rowTitle(0), "Newer")
            compare(rowTitle(1), "Older")
            mouseClick(row(1))
            compare(selected.count, 1)
            compare(selected.signalArguments[0][0], rowId(1))
            screen.selectedSongId = rowId(1)
            verify(row(1).selected)
            verify(!row(0).selected)
        }

        function test_renameShowsTheTitleAndStoresItTrimmed() {
            createSong("Draft")
            chooseMenuEntry(0, "Rename")
            const dialog = openDialog("nameDialog")
            compare(dialog.title, "Rename Song")
            const field = findChild(dialog, "nameField")
            compare(field.text, "Draft")
            field.input.text = "  Encore  "
            mouseClick(findChild(dialog, "nameSave"))
            waitClosed("nameDialog")
            tryVerify(() => rowTitle(0) === "Encore")
            compare(songs.count, 1)
        }

        function test_deleteAsksFirstAndCancelKeepsTheSong() {
            createSong("Ballad")
            chooseMenuEntry(0, "Delete")
            let dialog = openDialog("confirmDialog")
            compare(dialog.title, "Delete Song")
            compare(findChild(dialog, "confirmMessage").text, "Delete \"Ballad\"? This cannot be undone.")
            grabImage(root).save("songs_delete_dialog_" + Fakes.variant + ".png")
            mouseClick(findChild(dialog, "confirmCancel"))
            waitClosed("confirmDialog")
            wait(100)
            compare(songs.count, 1)
            chooseMenuEntry(0, "Delete")
            dialog = openDialog("confirmDialog")
            compare(findChild(dialog, "confirmAccept").label, "Delete")
            mouseClick(findChild(dialog, "confirmAccept"))
            waitClosed("confirmDialog")
            tryCompare(songs, "count", 0)
        }

        function test_markupInATitleShowsLiterally() {
            const markup = "<b>x</b><img src=a.png>"
            createSong(markup)
            const tile = row(0)
            compare(tile.title, markup)
            const title = findChild(tile, "tileTitle")
            compare(title.textFormat, Text.PlainText)
            compare(title.text, markup)
            chooseMenuEntry(0, "Rename")
            let dialog = openDialog("nameDialog")
            compare(findChild(dialog, "nameField").text, markup)
            keyClick(Qt.Key_Escape)
            waitClosed("nameDialog")
            chooseMenuEntry(0, "Delete")
            dialog = openDialog("confirmDialog")
            const message = findChild(dialog, "confirmMessage")
            compare(message.textFormat, Text.PlainText)
            compare(message.text, "Delete \"" + markup + "\"? This cannot be undone.")
            keyClick(Qt.Key_Escape)
            waitClosed("confirmDialog")
        }

        function test_aLongNameIsStoredWhole() {
            const longName = "x".repeat(10000)
            createSong(longName)
            compare(rowTitle(0), longName)
            compare(findChild(row(0), "tileTitle").elide, Text.ElideRight)
        }

        function test_aFailedWriteShowsSaveFailedWithTheError() {
            App.entry("songsScreenControllerProvider").requestRename("gone", "Anything")
            const message = findChild(screen, "transientMessage")
            tryCompare(message, "visible", true)
            compare(findChild(message, "transientText").text, "Save failed: Song not found: gone")
            wait(50)
            compare(songs.count, 0, "nothing was made again")
        }

        function test_standalonePageHasAnAppBarAndAFloatingButton() {
            createSong("Solo")
            screen.standalone = true
            compare(findChild(screen, "appBarTitle").text, "Songs")
            verify(findChild(screen, "appBar").visible)
            verify(!findChild(screen, "listHeader").visible)
            const fab = findChild(screen, "listCreateFab")
            verify(fab.visible)
            row(0)
            grabImage(root).save("songs_list_standalone_" + Fakes.variant + ".png")
            mouseClick(fab)
            const dialog = openDialog("nameDialog")
            compare(dialog.title, "New Song")
            keyClick(Qt.Key_Escape)
            waitClosed("nameDialog")
        }
    }
}
