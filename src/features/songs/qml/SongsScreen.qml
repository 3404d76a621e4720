import QtQuick
import Orvanta.App
import Orvanta.Widgets
import Orvanta.Export
import Orvanta.Songs

// Every stored song, newest first; where songs are created, renamed, deleted and exported. A tap
// reports songSelected(id): the desktop pane and the mobile route open that song's editor. Writes go
// through the songs screen controller; a failed one shows "Save failed: <error>" for a moment.
OVLibraryPage {
    id: screen

    property string selectedSongId: ""
    signal songSelected(string songId)

    readonly property SongsListProvider songs: App.entry("songsListProvider")
    readonly property SongsScreenController controller: App.entry("songsScreenControllerProvider")
    // Held by the prompts' callbacks: whether the screen is still shown when a dialog returns.
    readonly property var _presence: ({ shown: true })

    objectName: "songsScreen"
    title: "Songs"
    createLabel: "New Song"
    createAction: () => screen.promptCreate()

    Component.onDestruction: _presence.shown = false

    function _whenShown(promise, then) {
        const presence = _presence
        promise.then(result => { if (presence.shown) then(result) })
               .catch(error => App.reportUnhandledError(error))
    }

    function promptCreate() {
        const controller = screen.controller
        _whenShown(OVDialogs.show(screen, nameDialog, { title: "New Song", hint: "Song name" }),
                   name => { if (name !== undefined) controller.requestCreate(name) })
    }

    function promptRename(songId, title) {
        const controller = screen.controller
        _whenShown(OVDialogs.show(screen, nameDialog, { title: "Rename Song", hint: "Song name", initialValue: title }),
                   name => { if (name !== undefined) controller.requestRename(songId, name) })
    }

    function confirmDelete(songId, title) {
        const controller = screen.controller
        _whenShown(OVDialogs.show(screen, confirmDialog, {
                       title: "Delete Song",
                       message: "Delete \"" + title + "\"? This cannot be undone.",
                       confirmLabel: "Delete" }),
                   yes => { if (yes === true) controller.requestDelete(songId) })
    }

    function exportSong(songId, title) {
        ExportSheets.showExportSheet(screen, ExportSheets.songSource(songId), title)
            .catch(error => App.reportUnhandledError(error))
    }

    function act(entry, songId, title) {
        if (entry === "Export") exportSong(songId, title)
        else if (entry === "Rename") promptRename(songId, title)
        else if (entry === "Delete") confirmDelete(songId, title)
    }

    Component {
        id: nameDialog
        OVNameDialog {}
    }
    Component {
        id: confirmDialog
        OVConfirmDialog {}
    }

    Connections {
        target: screen.controller
        function onOperationFailed(message) { messageBox.show(message) }
    }

    OVSpinner {
        objectName: "songsLoading"
        anchors.centerIn: parent
        visible: screen.songs.status === SongsListProvider.Loading
        size: 32
        strokeWidth: 3
        color: Theme.accent
    }

    OVText {
        objectName: "songsError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 560)
        visible: screen.songs.status === SongsListProvider.Error
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: screen.songs.errorText
        color: Theme.error
    }

    OVEmptyState {
        objectName: "songsEmpty"
        anchors.fill: parent
        visible: screen.songs.status === SongsListProvider.Ready && screen.songs.count === 0
        icon: Icons.musicNote
        title: "No songs yet"
        message: "Create your first song to get started."
        actionLabel: "New Song"
        action: () => screen.promptCreate()
    }

    ListView {
        id: list
        objectName: "songsList"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        visible: screen.songs.status === SongsListProvider.Ready && screen.songs.count > 0
        clip: true
        spacing: 8
        boundsBehavior: Flickable.StopAtBounds
        model: screen.songs.model
        header: Item { width: 1; height: 8 }
        footer: Item { width: 1; height: screen.standalone ? 88 : 16 }

        delegate: OVStaggeredListItem {
            id: row
            required property int index
            required property string songId
            required property string title
            required property string subtitle

            objectName: "songRow" + index
            width: ListView.view.width
            height: tile.implicitHeight

            OVListTile {
                id: tile
                objectName: "songTile"
                width: row.width
                title: row.title
                subtitle: row.subtitle
                selected: row.songId === screen.selectedSongId
                tapAction: () => screen.songSelected(row.songId)
                trailing: Component {
                    OVMenuButton {
                        objectName: "songMenuButton"
                        entries: ["Export", "Rename", "Delete"]
                        selectAction: (entry) => screen.act(entry, row.songId, row.title)
                    }
                }
            }
        }
    }

    OVTransientMessage {
        id: messageBox
    }
}
