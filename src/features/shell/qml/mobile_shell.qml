import QtQuick
import Orvanta.Shell
import Orvanta.Widgets

// The mobile frame: the current tab's content above the bottom navigation bar; on a live
// location the content alone.
Rectangle {
    id: shell
    objectName: "mobileShell"

    readonly property bool isLive: Navigation.isLive

    color: Theme.pageBackground

    BranchStacks {
        objectName: "shellContent"
        width: parent.width
        height: Math.max(0, parent.height - (bar.item ? bar.height : 0))
        clip: true
    }

    Loader {
        id: bar
        active: !shell.isLive
        anchors.bottom: parent.bottom
        width: parent.width
        sourceComponent: OVNavBar {
            objectName: "mobileNavBar"
            destinations: Navigation.destinations.map(d => ({ icon: Icons[d.icon], label: d.label }))
            currentIndex: Navigation.currentBranch
            selectAction: index => Navigation.goBranch(index)
        }
    }
}
