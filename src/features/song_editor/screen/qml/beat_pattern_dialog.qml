import QtQuick
import Orvanta.Widgets
import Orvanta.SongEditor

// The beat-pattern dialog, placed once by its opener. `openFor(itemId)` opens it over `form` (the
// song editor's form): "" adds a pattern, an id edits that pattern; Save puts the result into the
// form's list, Cancel, Escape or a tap outside change nothing. `openWith(model)` opens it over a
// model made elsewhere (an alternative ending's). Both give a Promise: true after Save, undefined
// otherwise.
Item {
    id: root

    property var form: null

    function openFor(itemId) {
        return openWith(TempoDialogs.openBeatPattern(form, itemId || ""))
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
            objectName: "beatPatternDialog"

            property BeatPatternDialogModel model: null

            title: model ? model.title : ""
            onClosed: if (model) model.cancel()

            // Typing reports every edit to the model, intermediate texts too (the chips follow).
            OVTextController { id: barText; text: dialog.model ? dialog.model.barIndexText : "" }
            OVTextController { id: passText; text: dialog.model ? dialog.model.repeatPassText : "" }
            Connections {
                target: barText
                function onTextChanged() { if (dialog.model) dialog.model.setBarIndexText(barText.text) }
            }
            Connections {
                target: passText
                function onTextChanged() { if (dialog.model) dialog.model.setRepeatPassText(passText.text) }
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
                            objectName: "songBeatPatternBarIndexField"
                            width: parent.width
                            label: "Bar index"
                            keyboardType: "number"
                            autofocus: true
                            controller: barText
                            errorText: dialog.model ? dialog.model.barIndexError : ""
                        }
                        OVTextField {
                            objectName: "songBeatPatternRepeatPassField"
                            width: parent.width
                            label: "Repeat pass (optional)"
                            keyboardType: "number"
                            controller: passText
                            errorText: dialog.model ? dialog.model.repeatPassError : ""
                        }
                        OVDropdownCard {
                            objectName: "songBeatPatternSubdivisionField"
                            width: parent.width
                            label: "Subdivision"
                            options: dialog.model ? dialog.model.subdivisionLabels : []
                            value: dialog.model ? dialog.model.subdivisionLabels[dialog.model.subdivisionIndex] : ""
                            changeAction: (option) => dialog.model.chooseSubdivision(
                                              dialog.model.subdivisionLabels.indexOf(option))
                        }
                        OVText {
                            text: "Accent grid"
                            textStyle: Theme.titleSmall
                            color: Theme.secondaryText
                        }
                        Flow {
                            objectName: "songBeatPatternAccentChips"
                            width: parent.width
                            spacing: 8
                            // A count as the model, so a tap redraws the chips rather than making new ones
                            // (the tapped chip keeps its focus).
                            Repeater {
                                model: dialog.model ? dialog.model.chips.length : 0
                                BeatAccentChip {
                                    required property int index
                                    readonly property var chip: dialog.model ? dialog.model.chips[index] : null
                                    objectName: "songBeatPatternAccentChip-" + index
                                    label: chip ? chip.label : ""
                                    selected: chip ? chip.selected : false
                                    pressAction: () => dialog.model.cycleAccent(index)
                                }
                            }
                        }
                    }
                }

                Row {
                    anchors.right: parent.right
                    spacing: 12
                    OVTextButton {
                        objectName: "beatPatternDialogCancel"
                        label: "Cancel"
                        pressAction: () => dialog.close()
                    }
                    OVButton {
                        objectName: "beatPatternDialogSave"
                        label: "Save"
                        pressAction: () => { if (dialog.model.save()) dialog.finish(true) }
                    }
                }
            }
        }
    }
}
