import QtQuick
import Orvanta.Shell
import Orvanta.Widgets

// The desktop frame: the navigation rail, a divider and the current tab's content; on a live
// location the content alone.
Rectangle {
    id: shell
    objectName: "desktopShell"

    readonly property bool isLive: Navigation.isLive
    readonly property int railWidth: 240

    color: Theme.pageBackground

    Loader {
        id: rail
        active: !shell.isLive
        width: shell.railWidth
        height: parent.height
        sourceComponent: DesktopRail {}
    }

    Rectangle {
        objectName: "desktopRailDivider"
        visible: !shell.isLive
        x: shell.railWidth
        width: 1
        height: parent.height
        color: Theme.border
    }

    BranchStacks {
        objectName: "shellContent"
        x: shell.isLive ? 0 : shell.railWidth + 1
        width: Math.max(0, parent.width - x)
        height: parent.height
        clip: true
    }
}
