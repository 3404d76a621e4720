import QtQuick
import Orvanta.Shell

// One page of a branch stack: the routed screen and its entry transition. A pop runs the entry
// backwards and then destroys the page.
Item {
    id: frame

    property var descriptor
    readonly property string transition: descriptor ? descriptor.transition : "plain"
    readonly property bool busy: motion.running
    readonly property Item screen: screenItem
    property Item screenItem: null
    // 0: before its entry, 1: in place.
    property real progress: 1
    // The page right above in the stack; a covered page is drawn only while that one moves.
    property Item above: null

    signal exited()

    visible: above === null || above.busy
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    x: transition === "slideFade" ? (1 - progress) * 0.05 * width : 0
    y: transition === "liveSlideUp" ? (1 - progress) * height : 0
    opacity: transition === "slideFade" ? progress : 1

    NumberAnimation {
        id: motion
        objectName: "pageTransition"
        target: frame
        property: "progress"
        duration: 300
        easing.type: Easing.InOutCubic
        property bool leaving: false
        onFinished: if (leaving) frame.exited()
    }

    Component { id: desktopSongs; DesktopSongsScreen {} }
    Component { id: desktopSetlists; DesktopSetlistsScreen {} }
    Component { id: desktopSettings; DesktopSettingsScreen {} }

    function idProperty() {
        switch (descriptor.screen) {
        case "DesktopSongsScreen": return "songId"
        case "DesktopSetlistsScreen": return "setlistId"
        }
        return RouteScreens.idProperty[descriptor.screen]
    }

    function component() {
        switch (descriptor.screen) {
        case "DesktopSongsScreen": return desktopSongs
        case "DesktopSetlistsScreen": return desktopSetlists
        case "DesktopSettingsScreen": return desktopSettings
        }
        return RouteScreens.component(descriptor.screen)
    }

    function build() {
        const component = frame.component()
        const props = { standalone: descriptor.standalone }
        const idName = idProperty()
        if (idName)
            props[idName] = descriptor.id === undefined || descriptor.id === null ? "" : descriptor.id
        screenItem = component.createObject(frame, props)
        if (screenItem) {
            screenItem.width = Qt.binding(() => frame.width)
            screenItem.height = Qt.binding(() => frame.height)
        }
    }

    // The same page for a new location: only its id can differ.
    function update(next) {
        const idName = idProperty()
        descriptor = next
        if (screenItem && idName)
            screenItem[idName] = next.id === undefined || next.id === null ? "" : next.id
    }

    function enter() {
        if (transition === "plain") return
        motion.leaving = false
        motion.from = 0
        motion.to = 1
        progress = 0
        motion.restart()
    }

    function leave() {
        if (transition === "plain") { exited(); return }
        motion.leaving = true
        motion.from = progress
        motion.to = 0
        motion.restart()
    }

    Component.onCompleted: build()
}
