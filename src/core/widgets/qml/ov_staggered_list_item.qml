import QtQuick
import Orvanta.Widgets

// The entry of a list row: invisible until its delay has passed, then over 300 ms (cubic ease-out)
// it slides up from 10 % of its height below its place and fades in. The delay is 50 ms for each row
// between it and the first row on screen when it is created: the first fill staggers from the top, a
// row created later by scrolling starts soon rather than after its index's worth of delay.
Item {
    id: root

    default property alias content: holder.data
    property int index: 0

    property int _firstOnScreen: 0
    readonly property int delay: 50 * Math.max(0, index - _firstOnScreen)
    readonly property bool entered: holder.opacity >= 1

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    function _firstRowOnScreen() {
        const view = root.ListView.view
        if (view)
            return Math.max(0, view.indexAt(view.contentX + 1, view.contentY + 1))
        for (let item = root.parent; item; item = item.parent) {
            if (typeof item.indexAt === "function" && item.contentY !== undefined) {
                const first = item.indexAt(item.contentX + 1, item.contentY + 1)
                return first < 0 ? 0 : first
            }
        }
        return 0
    }

    Item {
        id: holder
        objectName: "staggeredContent"
        width: root.width
        height: root.height
        opacity: 0
        transform: Translate {
            id: shift
            y: holder.height * 0.1
        }
    }

    Timer {
        id: wait
        interval: root.delay
        onTriggered: {
            if (root.visible && root.Window.window)
                entry.start()
        }
    }

    ParallelAnimation {
        id: entry
        NumberAnimation { target: holder; property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.OutCubic }
        NumberAnimation { target: shift; property: "y"; from: holder.height * 0.1; to: 0; duration: 300; easing.type: Easing.OutCubic }
    }

    // A list places its new row (parent, scroll position) only after creating it: look then.
    function _begin() {
        _firstOnScreen = _firstRowOnScreen()
        if (delay <= 0)
            entry.start()
        else
            wait.start()
    }

    Timer {
        id: begin
        interval: 0
        onTriggered: root._begin()
    }

    Component.onCompleted: begin.start()
}
