import QtQuick
import QtQuick.Window
import Orvanta.App
import Orvanta.SongEditor

// The close test's root, a window closed the way the application's own is (the close asks for the
// shut-down). With no song stored it creates one, opens it in the song editor's form, types a new
// title and closes the window at once, well inside the form's 500 ms auto-save. With a song stored
// it prints that song's title and closes.
Window {
    id: window
    width: 400
    height: 300
    visible: true

    readonly property var songs: App.entry("songsListProvider")
    readonly property var controller: App.entry("songsScreenControllerProvider")
    // The first list has come (the provider's Ready) and the audio start-up is over.
    readonly property bool ready: songs.status === 1 && !App.root.audioInit.loading
    property string firstSongId: ""
    property string firstTitle: ""
    property bool created: false
    property bool done: false

    onReadyChanged: step()
    onFirstSongIdChanged: step()
    Component.onCompleted: step()
    onClosing: close => {
        close.accepted = false
        App.root.shutdown()
    }

    Instantiator {
        model: window.songs.model
        delegate: QtObject {
            required property int index
            required property string songId
            required property string title
            Component.onCompleted: if (index === 0) {
                window.firstTitle = title
                window.firstSongId = songId
            }
        }
    }

    SongEditorForm {
        id: form
        onStatusNameChanged: window.step()
    }

    function step() {
        if (done || !ready) return
        if (firstSongId === "" && !created) {
            created = true
            console.info("probe: creating")
            controller.requestCreate("First title")
        } else if (firstSongId !== "" && !created) {
            done = true
            console.info("probe: stored title " + firstTitle)
            window.close()
        } else if (firstSongId !== "" && form.songId === "") {
            form.songId = firstSongId
        } else if (form.statusName === "ready") {
            done = true
            form.titleText = "Typed just before closing"
            console.info("probe: typed " + form.titleText)
            window.close()
        }
    }
}
