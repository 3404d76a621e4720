import QtQuick
import Orvanta.App
import Orvanta.Shell
import Orvanta.Widgets

// The rail's header: the application's name and Play, which opens the live screen for what the
// current tab shows (the metronome, or the song or setlist open in its editor).
Column {
    id: header
    objectName: "desktopRailHeader"

    // Play's target, or null while there is nothing to play.
    readonly property var target: Navigation.revision >= 0
        ? Navigation.liveTarget(songId(), setlistId()) : null

    topPadding: 24
    bottomPadding: 24
    leftPadding: 20
    rightPadding: 20
    spacing: 4

    function songId() { return App.activeEditorSong.present ? App.activeEditorSong.itemId : null }
    function setlistId() { return App.activeEditorSetlist.present ? App.activeEditorSetlist.itemId : null }

    // Sets the live view context from the tab, then opens the live screen.
    function play() {
        const target = Navigation.liveTarget(songId(), setlistId())
        if (!target) return
        let set = true
        if (target.kind === "song") set = App.liveViewContext.setActiveEditorSong()
        else if (target.kind === "setlist") set = App.liveViewContext.setActiveEditorSetlist()
        else App.liveViewContext.setMetronome()
        if (set) Navigation.go(target.path)
    }

    OVText {
        text: "Orvanta"
        textStyle: Theme.titleMedium
        color: Theme.text
    }
    OVText {
        text: "Desktop"
        textStyle: Theme.labelMedium
        color: Theme.mutedText
    }
    Item { width: 1; height: 12 }
    OVButton {
        objectName: "railPlayButton"
        label: "Play"
        icon: Icons.play
        enabled: header.target !== null
        pressAction: () => header.play()
    }
}
