import QtQuick
import Orvanta.App
import Orvanta.Widgets
import Orvanta.SongEditor

// The loop dialog as the form screen places it: `openFor("")` adds a loop to `form` (the form
// model), `openFor(id)` edits the form's loop of that id. The dialog hands its result to the form
// itself; nothing comes back here.
Item {
    id: host

    property var form: null
    readonly property var openDialog: _dialog

    property var _dialog: null

    function openFor(loopId) {
        if (!form || _dialog)
            return
        const model = SongLoopDialogs.open(form, loopId || "")
        if (!model)
            return
        const dialog = dialogComponent.createObject(host, { model: model, host: host })
        _dialog = dialog
        dialog.closed.connect(() => {
            if (host._dialog === dialog)
                host._dialog = null
            dialog.destroy()
        })
        dialog.open()
    }

    // The ending's item dialogs, on top of the loop dialog; Save puts their result into the
    // ending's list in the loop dialog's model, Cancel changes nothing.
    function promptTempoChange(dialog, pass, itemId) {
        _shown(tempoChangeDialog.openWith(SongLoopDialogs.openTempoChange(dialog.model, pass, itemId || "")))
    }
    function promptSongEvent(dialog, pass, itemId) {
        _shown(songEventDialog.openWith(SongLoopDialogs.openSongEvent(dialog.model, pass, itemId || "")))
    }
    function promptBeatPattern(dialog, pass, itemId) {
        _shown(beatPatternDialog.openWith(SongLoopDialogs.openBeatPattern(dialog.model, pass, itemId || "")))
    }
    function _shown(promise) {
        promise.catch(e => App.reportUnhandledError(e))
    }

    Component {
        id: dialogComponent
        SongLoopDialogView {}
    }
    TempoChangeDialog { id: tempoChangeDialog }
    SongEventDialog { id: songEventDialog }
    BeatPatternDialog { id: beatPatternDialog }
}
