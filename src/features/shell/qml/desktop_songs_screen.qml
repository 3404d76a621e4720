import QtQuick
import Orvanta.App
import Orvanta.Shell
import Orvanta.Widgets

// The desktop Songs tab: the songs list beside the editor of the song of the path.
DesktopSplitPage {
    id: page
    objectName: "desktopSongsScreen"

    property string songId

    itemId: songId
    listScreen: RouteScreens.songsScreen
    listSelectedProperty: "selectedSongId"
    listSelectedSignal: "songSelected"
    editorScreen: RouteScreens.songEditorScreen
    editorIdProperty: "songId"
    placeholderIcon: Icons.musicNote
    placeholderTitle: "Select a song to edit"

    onItemChosen: id => Navigation.go(Navigation.songPath(id))

    // Without a song in the path no song is being edited.
    function clearWithoutId() { if (songId.length === 0) Qt.callLater(() => App.activeEditorSong.clear()) }
    onSongIdChanged: clearWithoutId()
    Component.onCompleted: clearWithoutId()
}
