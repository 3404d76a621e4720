pragma Singleton
import QtQuick
import Orvanta.Shell
import Orvanta.Metronome
import Orvanta.Live
import Orvanta.Settings
import Orvanta.Setlists
import Orvanta.Songs
import Orvanta.SongEditor

// The page of every routed feature screen, by the screen names of the route table (the desktop
// pages that arrange them are the shell's own, in StackPage). Replace a placeholder
// with the real screen when it lands (add its module's import above). A page gets `standalone`
// and, where its route has one, the id property named in `idProperty`; list screens report a
// tap by the signal named in `selectedSignal`, with the tapped item's id.
QtObject {
    readonly property Component metronomeScreen: Component {
        MetronomeScreen {
            mobile: Navigation.mobile
            goLive: () => Navigation.go(Navigation.metronomeLivePath())
        }
    }
    readonly property Component liveScreen: Component {
        LiveScreen {
            id: live
            closeAction: () => Navigation.pop()
            // The router's back (and every pop) is refused while the view may not close.
            Binding { target: Navigation; property: "popAllowed"; value: live.canExit }
        }
    }
    readonly property Component songsScreen: Component {
        SongsScreen {
            // Inside the desktop pane the pane navigates; standalone the list opens the song itself.
            onSongSelected: songId => { if (standalone) Navigation.go(Navigation.songPath(songId)) }
        }
    }
    readonly property Component songEditorScreen: Component {
        SongEditorScreen {
            onLiveRequested: route => Navigation.go(route)
        }
    }
    readonly property Component setlistsScreen: Component {
        SetlistsScreen {
            // Inside the desktop pane the split page navigates on the signal.
            onSetlistSelected: setlistId => { if (standalone) Navigation.go(Navigation.setlistPath(setlistId)) }
        }
    }
    readonly property Component setlistEditorScreen: Component {
        SetlistEditorScreen {
            onLiveRequested: setlistId => Navigation.go(Navigation.setlistLivePath(setlistId))
        }
    }
    readonly property Component settingsScreen: Component {
        SettingsScreen {}
    }

    readonly property var idProperty: ({
        "SongEditorScreen": "songId",
        "SetlistEditorScreen": "setlistId"
    })

    function component(screen) {
        switch (screen) {
        case "MetronomeScreen": return metronomeScreen
        case "LiveScreen": return liveScreen
        case "SongsScreen": return songsScreen
        case "SongEditorScreen": return songEditorScreen
        case "SetlistsScreen": return setlistsScreen
        case "SetlistEditorScreen": return setlistEditorScreen
        case "SettingsScreen": return settingsScreen
        }
        return null
    }
}
