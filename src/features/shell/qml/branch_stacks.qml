import QtQuick
import Orvanta.Shell

// The four branch stacks: each is created on its first visit and then kept alive, so a tab
// switch shows the branch where it was left, without any animation.
Item {
    id: stacks

    property var visited: [false, false, false, false]

    function markVisited() {
        const branch = Navigation.currentBranch
        if (visited[branch]) return
        const next = visited.slice()
        next[branch] = true
        visited = next
    }

    Connections {
        target: Navigation
        function onChanged() { stacks.markVisited() }
    }
    Component.onCompleted: markVisited()

    Repeater {
        model: 4
        delegate: Loader {
            required property int index
            objectName: "branchStack" + index
            anchors.fill: parent
            active: stacks.visited[index]
            visible: Navigation.currentBranch === index
            sourceComponent: BranchStack { branch: index }
        }
    }
}
