import QtQuick
import Orvanta.App
import Orvanta.Widgets
import Orvanta.Export
import Orvanta.Setlists

// Edits one stored setlist: the order of its items, their two playback flags and their transition
// steps. Every change is stored at once; the rows show what the repository delivers next. On the
// mobile variant a live access button sets the live view context and asks for the live route
// (liveRequested; the shell navigates).
Item {
    id: screen
    objectName: "setlistEditorScreen"

    property string setlistId
    property bool standalone: false
    signal liveRequested(string setlistId)
    // The shown setlist is the one being edited again (the page stayed while its tab was left).
    function publishActiveItem() { editorSource.publishActiveSetlist() }

    readonly property alias source: editorSource
    readonly property bool mobile: SetlistScreens.mobile
    readonly property bool ready: editorSource.status === SetlistEditorSource.Ready
    // Dialog callbacks check this before storing: the editor may have gone meanwhile.
    property var _alive: ({ value: true })
    Component.onDestruction: _alive.value = false

    SetlistEditorSource {
        id: editorSource
        setlistId: screen.setlistId
    }

    Component {
        id: content
        Item {
            OVSpinner {
                objectName: "setlistEditorLoading"
                anchors.centerIn: parent
                visible: editorSource.status === SetlistEditorSource.Loading
            }
            OVText {
                objectName: "setlistEditorError"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, implicitWidth)
                wrapMode: Text.Wrap
                visible: editorSource.status === SetlistEditorSource.Error
                text: editorSource.errorText
                color: Theme.error
            }
            OVText {
                objectName: "setlistNotFound"
                anchors.centerIn: parent
                visible: editorSource.status === SetlistEditorSource.NotFound
                text: "Setlist not found"
                color: Theme.secondaryText
            }
            OVText {
                objectName: "setlistEmptyItems"
                anchors.centerIn: parent
                visible: screen.ready && editorSource.itemCount === 0
                text: "No songs in this setlist yet"
                color: Theme.secondaryText
            }
            ListView {
                id: rows
                objectName: "setlistItemsList"
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                visible: screen.ready && editorSource.itemCount > 0
                clip: true
                model: editorSource.items
                // Room at the end so the floating live button hides no row.
                footer: Item { width: 1; height: screen.mobile ? 112 : 16 }
                delegate: SetlistItemRow {
                    objectName: "setlistEditorItem-" + model.itemId
                    width: rows.width
                    setlistId: screen.setlistId
                    itemId: model.itemId
                    songTitle: model.songTitle
                    position: index
                    count: editorSource.itemCount
                    playbackEnabled: model.playbackEnabled
                    playAttachedAudio: model.playAttachedAudio
                    steps: model.steps
                    editor: screen
                }
            }
            OVLiveAccessBar {
                objectName: "setlistLiveAccess"
                visible: screen.mobile && screen.ready
                openAction: () => {
                    if (editorSource.setLiveContext())
                        screen.liveRequested(screen.setlistId)
                }
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: !screen.standalone
        sourceComponent: content
    }

    Loader {
        anchors.fill: parent
        active: screen.standalone
        sourceComponent: OVAnimatedBackground {
            OVAppBar {
                id: appBar
                width: parent.width
                title: screen.ready ? editorSource.title : "Setlist"
                OVIconButton {
                    objectName: "setlistExportAction"
                    visible: screen.ready
                    icon: Icons.download
                    tooltip: "Export"
                    pressAction: () => ExportSheets.showExportSheet(screen, ExportSheets.setlistSource(screen.setlistId), editorSource.title)
                        .catch(e => App.reportUnhandledError(e))
                }
            }
            Loader {
                anchors.top: appBar.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                sourceComponent: content
            }
            OVTransientMessage {
                id: failure
            }
            Connections {
                target: SetlistScreens.controller
                function onSaveFailed(message) { failure.show(message) }
            }
        }
    }
}
