import QtQuick
import Orvanta.App
import Orvanta.Widgets
import Orvanta.Export
import Orvanta.SongEditor

// The song editor's page for one song id: a spinner while the song loads, "Error: <error>",
// "Song not found", or the form, which stores every change by itself (SongEditorFormModel).
// Standalone (mobile route) it brings the animated background and an app bar "Song" with Export.
// On the mobile variant the live access bar stores what is pending and asks for the live route
// (liveRequested; the shell navigates).
Item {
    id: screen
    objectName: "songEditorScreen"

    property string songId
    property bool standalone: false
    signal liveRequested(string route)
    // The shown song is the one being edited again (the page stayed while its tab was left).
    function publishActiveItem() { formModel.publishActiveSong() }

    readonly property alias form: formModel
    readonly property alias sections: formSections
    readonly property bool ready: formModel.status === SongEditorForm.Ready
    readonly property bool mobile: formModel.mobile

    SongEditorForm {
        id: formModel
        songId: screen.songId
        onMessageShown: text => messages.show(text)
        onLiveRouteRequested: route => screen.liveRequested(route)
    }
    SongEditorSections {
        id: formSections
        form: formModel
    }

    // The item operations of the sections: each dialog opens here over the form (itemId "" adds).
    function _openDialog(dialog, itemId) {
        if (!dialog)
            return
        const result = dialog.openFor(itemId)
        if (result && typeof result.catch === "function")
            result.catch(error => App.reportUnhandledError(error))
    }
    function addTempoChange() { editTempoChange("") }
    function editTempoChange(itemId) { _openDialog(tempoChangeDialog, itemId) }
    function addLoop() { editLoop("") }
    function editLoop(itemId) { _openDialog(songLoopDialog, itemId) }
    function addSongEvent() { editSongEvent("") }
    function editSongEvent(itemId) { _openDialog(songEventDialog, itemId) }
    function addBeatPattern() { editBeatPattern("") }
    function editBeatPattern(itemId) { _openDialog(beatPatternDialog, itemId) }
    function attachLinkedAudio() { audioActions.attach() }
    function replaceLinkedAudio() { audioActions.replace() }
    function removeLinkedAudio() { audioActions.remove() }
    readonly property Component inlineLinkedAudioEditor: Component {
        InlineLinkedAudioEditor {
            form: formModel
            onTransientMessage: text => messages.show(text)
        }
    }

    // The form reads its registry when it is complete; what reads services through it follows then.
    property bool _formComplete: false
    Component.onCompleted: _formComplete = true
    readonly property var _readyForm: _formComplete ? formModel : null

    TempoChangeDialog { id: tempoChangeDialog; form: screen._readyForm }
    BeatPatternDialog { id: beatPatternDialog; form: screen._readyForm }
    SongEventDialog { id: songEventDialog; form: screen._readyForm }
    SongLoopDialog { id: songLoopDialog; form: screen._readyForm }
    LinkedAudioActions {
        id: audioActions
        form: screen._readyForm
        onTransientMessage: text => messages.show(text)
    }

    // Resolves when the form's live opening has finished, either way.
    function openLive() {
        return new Promise(resolve => {
            const finished = () => {
                if (formModel.isOpeningLive)
                    return
                formModel.saveStateChanged.disconnect(finished)
                resolve()
            }
            formModel.saveStateChanged.connect(finished)
            formModel.openLive()
            finished()
        })
    }

    Component {
        id: content
        Item {
            OVSpinner {
                objectName: "songEditorLoading"
                anchors.centerIn: parent
                visible: formModel.status === SongEditorForm.Loading
                size: 32
                strokeWidth: 3
                color: Theme.accent
            }
            OVText {
                objectName: "songEditorError"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, implicitWidth)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: formModel.status === SongEditorForm.Error
                text: formModel.errorText
                color: Theme.error
            }
            OVText {
                objectName: "songNotFound"
                anchors.centerIn: parent
                visible: formModel.status === SongEditorForm.NotFound
                text: "Song not found"
                color: Theme.secondaryText
            }
            Loader {
                objectName: "songEditorFormLoader"
                anchors.fill: parent
                active: screen.ready
                sourceComponent: SongEditorFormView {
                    form: formModel
                    sections: formSections
                    editor: screen
                    mobile: screen.mobile
                }
            }
            OVLiveAccessBar {
                objectName: "songEditorLiveAccess"
                visible: screen.mobile && screen.ready
                openAction: () => screen.openLive()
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
                title: "Song"
                OVIconButton {
                    objectName: "songEditorExportAction"
                    visible: screen.ready
                    icon: Icons.download
                    tooltip: "Export"
                    pressAction: () => ExportSheets.showExportSheet(screen, ExportSheets.songSource(screen.songId), formSections.songTitle)
                        .catch(e => App.reportUnhandledError(e))
                }
            }
            Loader {
                anchors.top: appBar.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                sourceComponent: content
            }
        }
    }

    OVTransientMessage {
        id: messages
    }
}
