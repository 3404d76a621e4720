import QtQuick
import Orvanta.Widgets
import Orvanta.Setlists

// Offers every stored song, as the stream delivers them (newest first); a tap closes with
// {songId, title}. The list is neither searched nor filtered.
OVDialog {
    id: dialog
    objectName: "songBrowserDialog"

    title: "Add song"

    SongBrowserSource {
        id: songs
    }

    contentItem: Column {
        spacing: 16
        Item {
            objectName: "songBrowserLoading"
            visible: !songs.loaded
            width: parent.width
            height: 120
            OVSpinner {
                anchors.centerIn: parent
                color: Theme.accent
            }
        }
        Item {
            visible: songs.loaded && songs.count === 0
            width: parent.width
            height: 120
            OVText {
                objectName: "noSongsText"
                anchors.centerIn: parent
                text: "No songs available"
                color: Theme.secondaryText
            }
        }
        ListView {
            id: songList
            objectName: "songBrowserList"
            visible: songs.loaded && songs.count > 0
            width: parent.width
            // As tall as its rows, up to 400; before the first rows exist, as tall as they will be.
            height: Math.min(contentHeight > 0 ? contentHeight : songs.count * 80, 400)
            clip: true
            spacing: 8
            boundsBehavior: Flickable.StopAtBounds
            model: songs.model
            delegate: OVListTile {
                objectName: "songBrowserRow-" + model.songId
                width: songList.width
                title: model.title
                subtitle: model.subtitle
                tapAction: () => dialog.finish(songs.song(index))
            }
        }
        OVButton {
            objectName: "songBrowserCancel"
            anchors.right: parent.right
            label: "Cancel"
            variant: OVButton.Secondary
            pressAction: () => dialog.close()
        }
    }
}
