import QtQuick
import Orvanta.App
import Orvanta.Shell
import Orvanta.Widgets

// The always-extended navigation rail: the header with Play, then the four destinations with
// the current branch selected.
Rectangle {
    id: rail
    objectName: "desktopRail"

    // Leaving Songs or Setlists ends the editing of its item; then the tab where it was left.
    function select(index) {
        const clear = Navigation.railSelection(index)
        if (clear.clearActiveSong) App.activeEditorSong.clear()
        if (clear.clearActiveSetlist) App.activeEditorSetlist.clear()
        Navigation.goBranch(index)
    }

    color: Theme.surface
    clip: true

    Column {
        width: parent.width

        DesktopRailHeader {
            width: parent.width
        }

        Repeater {
            model: Navigation.destinations
            delegate: DesktopRailDestination {
                required property int index
                required property var modelData
                width: rail.width
                icon: Icons[modelData.icon]
                label: modelData.label
                selected: Navigation.currentBranch === index
                onActivated: rail.select(index)
            }
        }
    }
}
