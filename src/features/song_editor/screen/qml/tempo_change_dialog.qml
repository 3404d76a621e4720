import QtQuick
import Orvanta.Widgets
import Orvanta.SongEditor

// The tempo-change dialog, placed once by its opener. `openFor(itemId)` opens it over `form` (the
// song editor's form): "" adds a change, an id edits that change; Save puts the result into the
// form's list, Cancel, Escape or a tap outside change nothing. `openWith(model)` opens it over a
// model made elsewhere (an alternative ending's). Both give a Promise: true after Save, undefined
// otherwise.
Item {
    id: root

    property var form: null

    function openFor(itemId) {
        return openWith(TempoDialogs.openTempoChange(form, itemId || ""))
    }
    function openWith(model) {
        if (!model)
            return Promise.resolve(undefined)
        return OVDialogs.show(root, dialogComponent, { model: model })
    }

    Component {
        id: dialogComponent

        OVDialog {
            id: dialog
            objectName: "tempoChangeDialog"

            property TempoChangeDialogModel model: null

            title: model ? model.title : ""
            onClosed: if (model) model.cancel()

            // The buffers follow the model when it writes a text itself (a reported tempo);
            // typing reports every edit to the model.
            OVTextController { id: barText; text: dialog.model ? dialog.model.barIndexText : "" }
            OVTextController { id: bpmText; text: dialog.model ? dialog.model.bpmText : "" }
            Connections {
                target: dialog.model
                function onStateChanged() {
                    if (barText.text !== dialog.model.barIndexText) barText.text = dialog.model.barIndexText
                    if (bpmText.text !== dialog.model.bpmText) bpmText.text = dialog.model.bpmText
                }
            }
            Connections {
                target: barText
                function onTextChanged() { if (dialog.model) dialog.model.setBarIndexText(barText.text) }
            }
            Connections {
                target: bpmText
                function onTextChanged() { if (dialog.model) dialog.model.setBpmText(bpmText.text) }
            }

            contentItem: Column {
                spacing: 16

                Flickable {
                    id: scroller
                    width: parent.width
                    height: Math.min(fields.implicitHeight, (dialog.parent ? dialog.parent.height : 800) - 220)
                    contentHeight: fields.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    interactive: contentHeight > height

                    Column {
                        id: fields
                        width: scroller.width
                        spacing: 16

                        OVTextField {
                            objectName: "tempoChangeBarIndexField"
                            width: parent.width
                            label: "Bar index"
                            keyboardType: "number"
                            autofocus: true
                            controller: barText
                            errorText: dialog.model ? dialog.model.barIndexError : ""
                        }
                        SongTempoField {
                            width: parent.width
                            sliderKey: "tempoChangeBpmSlider"
                            fieldKey: "tempoChangeBpmField"
                            caption: "BPM"
                            bpm: dialog.model ? dialog.model.bpm : 120
                            textController: bpmText
                            errorText: dialog.model ? dialog.model.bpmError : ""
                            changeAction: (tempo) => dialog.model.setBpm(tempo)
                        }
                        SongMeterSelectorRow {
                            width: parent.width
                            beatsPerBarKey: "tempoChangeBeatsPerBarField"
                            beatUnitKey: "tempoChangeBeatUnitField"
                            beatsPerBar: dialog.model ? dialog.model.beatsPerBar : 4
                            beatUnit: dialog.model ? dialog.model.beatUnit : 4
                            beatsPerBarAction: (value) => dialog.model.setBeatsPerBar(value)
                            beatUnitAction: (value) => dialog.model.setBeatUnit(value)
                        }
                    }
                }

                Row {
                    anchors.right: parent.right
                    spacing: 12
                    OVTextButton {
                        objectName: "tempoChangeDialogCancel"
                        label: "Cancel"
                        pressAction: () => dialog.close()
                    }
                    OVButton {
                        objectName: "tempoChangeDialogSave"
                        label: "Save"
                        pressAction: () => { if (dialog.model.save()) dialog.finish(true) }
                    }
                }
            }
        }
    }
}
