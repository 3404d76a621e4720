import QtQuick
import Orvanta.Widgets
import Orvanta.SongEditor

// Adds or edits one loop over its model (LoopDialogModel): start bar, end bar, repeat count and one
// alternative ending per pass. Save hands the loop to the form while every field passes; Cancel,
// Escape or a tap outside close without handing anything. `host` opens the ending's item dialogs.
OVDialog {
    id: dialog
    objectName: "songLoopDialog"

    property LoopDialogModel model: null
    property var host: null

    function save() {
        if (model.save())
            finish(true)
    }
    function promptTempoChange(pass, itemId) { if (host) host.promptTempoChange(dialog, pass, itemId) }
    function promptSongEvent(pass, itemId) { if (host) host.promptSongEvent(dialog, pass, itemId) }
    function promptBeatPattern(pass, itemId) { if (host) host.promptBeatPattern(dialog, pass, itemId) }

    title: model ? model.title : ""
    onClosed: if (model) model.cancel()

    // The field buffers start with the model's texts and report every edit to it.
    OVTextController {
        id: startBarText
        onTextChanged: if (dialog.model) dialog.model.setStartBarText(text)
    }
    OVTextController {
        id: endBarText
        onTextChanged: if (dialog.model) dialog.model.setEndBarText(text)
    }
    OVTextController {
        id: repeatCountText
        onTextChanged: if (dialog.model) dialog.model.setRepeatCountText(text)
    }
    Component.onCompleted: {
        if (!model)
            return
        startBarText.text = model.startBarText
        endBarText.text = model.endBarText
        repeatCountText.text = model.repeatCountText
    }

    contentItem: Column {
        spacing: 16

        Flickable {
            id: form
            objectName: "songLoopDialogContent"
            width: parent.width
            height: Math.min(fields.implicitHeight, (dialog.parent ? dialog.parent.height : 800) - 200)
            contentHeight: fields.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height

            Column {
                id: fields
                width: form.width
                spacing: 16

                OVTextField {
                    objectName: "songLoopStartBarField"
                    width: parent.width
                    label: "Start bar"
                    keyboardType: "number"
                    controller: startBarText
                    errorText: dialog.model ? dialog.model.startBarError : ""
                }
                OVTextField {
                    objectName: "songLoopEndBarField"
                    width: parent.width
                    label: "End bar"
                    keyboardType: "number"
                    controller: endBarText
                    errorText: dialog.model ? dialog.model.endBarError : ""
                }
                OVTextField {
                    objectName: "songLoopRepeatCountField"
                    width: parent.width
                    label: "Repeat count"
                    keyboardType: "number"
                    controller: repeatCountText
                    errorText: dialog.model ? dialog.model.repeatCountError : ""
                }
                OVText {
                    text: "Alternative endings"
                    textStyle: Theme.titleSmall
                    topPadding: 4
                }
                Repeater {
                    model: dialog.model ? dialog.model.passes : null
                    delegate: AlternativeEndingSection {
                        width: fields.width
                        loopDialog: dialog
                    }
                }
            }
        }

        Row {
            anchors.right: parent.right
            spacing: 12
            OVTextButton {
                objectName: "songLoopDialogCancel"
                label: "Cancel"
                pressAction: () => dialog.close()
            }
            OVButton {
                objectName: "songLoopDialogSave"
                label: "Save"
                pressAction: () => dialog.save()
            }
        }
    }
}
