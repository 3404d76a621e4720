import QtQuick
import Orvanta.App
import Orvanta.Widgets
import Orvanta.Export
import Orvanta.Setlists

// Every stored setlist: where setlists are created, renamed, deleted, exported and given songs.
// Standalone it is a page with app bar and floating add button; else a column for the desktop pane.
// A tap reports the setlist through setlistSelected (the shell navigates); Export opens the export
// sheet for the setlist.
Item {
    id: screen
    objectName: "setlistsScreen"

    property string selectedSetlistId
    property bool standalone: false
    signal setlistSelected(string setlistId)

    readonly property var list: SetlistScreens.list
    readonly property var controller: SetlistScreens.controller
    // Dialog callbacks check this before acting: the screen may have gone meanwhile.
    property var _alive: ({ value: true })
    Component.onDestruction: _alive.value = false

    function promptCreate() {
        const alive = _alive
        OVDialogs.show(screen, nameDialog, { title: "New Setlist", hint: "Setlist name" }).then(name => {
            if (name !== undefined && alive.value)
                controller.requestCreateSetlist(name)
        }).catch(e => App.reportUnhandledError(e))
    }
    function promptRename(setlistId, title) {
        const alive = _alive
        OVDialogs.show(screen, nameDialog, { title: "Rename Setlist", hint: "Setlist name", initialValue: title }).then(name => {
            if (name !== undefined && alive.value)
                controller.requestRenameSetlist(setlistId, name)
        }).catch(e => App.reportUnhandledError(e))
    }
    function confirmDelete(setlistId, title) {
        const alive = _alive
        OVDialogs.show(screen, deleteDialog, {
            title: "Delete Setlist",
            message: "Delete \"" + title + "\"? This cannot be undone."
        }).then(yes => {
            if (yes !== true || !alive.value)
                return
            controller.requestDeleteSetlist(setlistId)
            SetlistScreens.forgetActiveEditorSetlist(setlistId)
        }).catch(e => App.reportUnhandledError(e))
    }
    function exportSetlist(setlistId, title) {
        ExportSheets.showExportSheet(screen, ExportSheets.setlistSource(setlistId), title)
            .catch(e => App.reportUnhandledError(e))
    }
    function promptAddSong(setlistId) {
        const alive = _alive
        OVDialogs.show(screen, songBrowser, {}).then(song => {
            if (song !== undefined && song.songId !== undefined && alive.value)
                controller.requestAddSong(setlistId, song.songId, song.title)
        }).catch(e => App.reportUnhandledError(e))
    }

    Component {
        id: nameDialog
        OVNameDialog {}
    }
    Component {
        id: deleteDialog
        OVConfirmDialog {}
    }
    Component {
        id: songBrowser
        SongBrowserDialog {}
    }

    Component {
        id: content
        Item {
            OVSpinner {
                objectName: "setlistsLoading"
                anchors.centerIn: parent
                visible: screen.list.status === SetlistsListProvider.Loading
            }
            OVText {
                objectName: "setlistsError"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, implicitWidth)
                wrapMode: Text.Wrap
                visible: screen.list.status === SetlistsListProvider.Error
                text: screen.list.errorText
                color: Theme.error
            }
            OVEmptyState {
                objectName: "setlistsEmpty"
                anchors.fill: parent
                visible: screen.list.status === SetlistsListProvider.Ready && screen.list.count === 0
                icon: Icons.queueMusic
                title: "No setlists yet"
                message: "Create your first setlist to get started."
                actionLabel: "New Setlist"
                action: () => screen.promptCreate()
            }
            ListView {
                id: rows
                objectName: "setlistsList"
                anchors.fill: parent
                anchors.margins: 16
                visible: screen.list.status === SetlistsListProvider.Ready && screen.list.count > 0
                clip: true
                spacing: 8
                model: screen.list.model
                delegate: OVStaggeredListItem {
                    id: row
                    objectName: "setlistRow-" + model.setlistId
                    index: model.index
                    width: rows.width
                    readonly property string setlistId: model.setlistId
                    readonly property string setlistTitle: model.title
                    OVListTile {
                        objectName: "setlistTile"
                        width: row.width
                        title: row.setlistTitle
                        subtitle: model.subtitle
                        selected: row.setlistId === screen.selectedSetlistId
                        tapAction: () => screen.setlistSelected(row.setlistId)
                        trailing: Component {
                            OVMenuButton {
                                objectName: "setlistMenuButton"
                                tooltip: "Setlist actions"
                                entries: ["Export", "Add song", "Rename", "Delete"]
                                selectAction: entry => {
                                    switch (entry) {
                                    case "Export": screen.exportSetlist(row.setlistId, row.setlistTitle); break
                                    case "Add song": screen.promptAddSong(row.setlistId); break
                                    case "Rename": screen.promptRename(row.setlistId, row.setlistTitle); break
                                    case "Delete": screen.confirmDelete(row.setlistId, row.setlistTitle); break
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    OVLibraryPage {
        anchors.fill: parent
        standalone: screen.standalone
        title: "Setlists"
        createLabel: "New Setlist"
        createAction: () => screen.promptCreate()
        Loader {
            anchors.fill: parent
            sourceComponent: content
        }
    }

    OVTransientMessage {
        id: failure
    }
    Connections {
        target: screen.controller
        function onSaveFailed(message) { failure.show(message) }
    }
}
