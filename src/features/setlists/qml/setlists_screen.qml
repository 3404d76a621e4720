import QtQuick
import Orvanta.App
import Orvanta.Widgets
import Orvanta.Setlists

// Every stored setlist: where setlists are created, renamed, deleted, exported and given songs.
// Standalone it is a page with app bar and floating add button; else a column for the desktop pane.
// A tap reports the setlist through setlistSelected (the shell navigates). Export is handed on
// through exportRequested.
Item {
    id: screen
    objectName: "setlistsScreen"

    property string selectedSetlistId
    property bool standalone: false
    signal setlistSelected(string setlistId)
    signal exportRequested(string setlistId, string title)

    readonly property var list: SetlistScreens.list
    readonly property var controller: SetlistScreens.controller
    // Dialog callbacks check this before acting: the screen may have gone meanwhile.
    property var _alive: ({ value: true })
    Component.onDestruction: _alive.value = false

    function promptCreate() {
        const alive = _alive
        OVDialogs.show(screen, nameDialog, { title: "New Setlist" }).then(name => {
            if (name !== undefined && alive.value)
                controller.requestCreateSetlist(name)
        }).catch(e => App.reportUnhandledError(e))
    }
    function promptRename(setlistId, title) {
        const alive = _alive
        OVDialogs.show(screen, nameDialog, { title: "Rename Setlist", initialValue: title }).then(name => {
            if (name !== undefined && alive.value)
                controller.requestRenameSetlist(setlistId, name)
        }).catch(e => App.reportUnhandledError(e))
    }
    function confirmDelete(setlistId, title) {
        const alive = _alive
        OVDialogs.show(screen, deleteDialog, { setlistTitle: title }).then(yes => {
            if (yes !== true || !alive.value)
                return
            controller.requestDeleteSetlist(setlistId)
            SetlistScreens.forgetActiveEditorSetlist(setlistId)
        }).catch(e => App.reportUnhandledError(e))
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
        SetlistNameDialog {}
    }
    Component {
        id: deleteDialog
        SetlistDeleteDialog {}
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
                            OVIconButton {
                                objectName: "setlistMenuButton"
                                icon: Icons.moreVert
                                tooltip: "Setlist actions"
                                color: Theme.secondaryText
                                pressAction: () => menu.popup(this, 0, height)
                                SetlistTileMenu {
                                    id: menu
                                    onExportChosen: screen.exportRequested(row.setlistId, row.setlistTitle)
                                    onAddSongChosen: screen.promptAddSong(row.setlistId)
                                    onRenameChosen: screen.promptRename(row.setlistId, row.setlistTitle)
                                    onDeleteChosen: screen.confirmDelete(row.setlistId, row.setlistTitle)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // Inside the desktop pane: a header row over the content.
    Item {
        anchors.fill: parent
        visible: !screen.standalone
        Item {
            id: header
            width: parent.width
            height: 80
            OVText {
                objectName: "setlistsHeaderTitle"
                anchors.left: parent.left
                anchors.leftMargin: 24
                anchors.right: newButton.left
                anchors.verticalCenter: parent.verticalCenter
                text: "Setlists"
                textStyle: Theme.headlineSmall
            }
            OVButton {
                id: newButton
                objectName: "newSetlistButton"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                label: "New Setlist"
                icon: Icons.add
                pressAction: () => screen.promptCreate()
            }
        }
        Loader {
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            active: !screen.standalone
            sourceComponent: content
        }
    }

    // A page of its own: app bar, animated background, floating add button.
    Loader {
        anchors.fill: parent
        active: screen.standalone
        sourceComponent: OVAnimatedBackground {
            SetlistsAppBar {
                id: appBar
                width: parent.width
                title: "Setlists"
            }
            Loader {
                anchors.top: appBar.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                sourceComponent: content
            }
            Rectangle {
                objectName: "newSetlistFab"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 24
                width: 56
                height: 56
                radius: 16
                color: Theme.accent
                Accessible.role: Accessible.Button
                Accessible.name: "New Setlist"
                OVIcon {
                    anchors.centerIn: parent
                    text: Icons.add
                    color: Theme.text
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: screen.promptCreate()
                }
            }
        }
    }

    SaveFailedMessage {
        id: failure
    }
    Connections {
        target: screen.controller
        function onSaveFailed(message) { failure.show(message) }
    }
}
