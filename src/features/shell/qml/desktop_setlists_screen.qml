import QtQuick
import Orvanta.App
import Orvanta.Shell
import Orvanta.Widgets

// The desktop Setlists tab: the setlists list beside the editor of the setlist of the path.
DesktopSplitPage {
    id: page
    objectName: "desktopSetlistsScreen"

    property string setlistId

    itemId: setlistId
    listScreen: RouteScreens.setlistsScreen
    listSelectedProperty: "selectedSetlistId"
    listSelectedSignal: "setlistSelected"
    editorScreen: RouteScreens.setlistEditorScreen
    editorIdProperty: "setlistId"
    placeholderIcon: Icons.queueMusic
    placeholderTitle: "Select a setlist to edit"

    onItemChosen: id => Navigation.go(Navigation.setlistPath(id))

    // Without a setlist in the path no setlist is being edited.
    function clearWithoutId() { if (setlistId.length === 0) Qt.callLater(() => App.activeEditorSetlist.clear()) }
    onSetlistIdChanged: clearWithoutId()
    Component.onCompleted: clearWithoutId()
}
