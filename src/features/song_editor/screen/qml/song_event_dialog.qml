import QtQuick
import Orvanta.App
import Orvanta.Widgets
import Orvanta.CueEditing
import Orvanta.SongEditor

// The song event dialog, placed once by the form screen: openFor("") adds an event, openFor(id)
// edits the form's event with that id. The dialog's model (SongEventDialogModel) checks the fields
// on Save and hands the event to the form; Cancel, Escape or a tap outside change nothing.
// `openWith(model)` opens it over a model made elsewhere (an alternative ending's) and gives a
// Promise: true after Save, undefined otherwise.
Item {
    id: root

    // The form model (a SongEditorItemTarget).
    property var form: null
    // The dialog while it is open.
    readonly property var dialog: _dialog
    property var _dialog: null

    function openFor(eventId) {
        if (_dialog)
            return
        openWith(SongEventDialogOpener.open(form, eventId || "")).catch(e => App.reportUnhandledError(e))
    }
    function openWith(model) {
        if (!model)
            return Promise.resolve(undefined)
        if (_dialog) {
            model.cancel()
            return Promise.resolve(undefined)
        }
        return OVDialogs.show(root, dialogComponent, { model: model, title: model.title })
    }

    Component {
        id: dialogComponent

        OVDialog {
            id: dialog
            objectName: "songEventDialog"

            property SongEventDialogModel model: null

            function save() {
                if (model.save())
                    finish(true)
            }

            Component.onCompleted: root._dialog = dialog
            Component.onDestruction: if (root._dialog === dialog) root._dialog = null
            onClosed: {
                if (root._dialog === dialog)
                    root._dialog = null
                if (model)
                    model.cancel()
            }

            // The field buffers follow the model; typing reports every edit to it.
            OVTextController { id: barIndexText; text: dialog.model ? dialog.model.barIndexText : "" }
            OVTextController { id: labelText; text: dialog.model ? dialog.model.labelText : "" }
            OVTextController { id: barsBeforeText; text: dialog.model ? dialog.model.barsBeforeText : "" }
            Connections {
                target: barIndexText
                function onTextChanged() { if (dialog.model) dialog.model.setBarIndexText(barIndexText.text) }
            }
            Connections {
                target: labelText
                function onTextChanged() { if (dialog.model) dialog.model.setLabelText(labelText.text) }
            }
            Connections {
                target: barsBeforeText
                function onTextChanged() { if (dialog.model) dialog.model.setBarsBeforeText(barsBeforeText.text) }
            }
            Connections {
                target: dialog.model
                function onTransientMessage(text) {
                    message.text = text
                    messageTimer.restart()
                }
            }

            contentItem: Column {
                spacing: 16

                Flickable {
                    id: form
                    width: parent.width
                    height: Math.min(fields.implicitHeight, (dialog.parent ? dialog.parent.height : 800) - 260)
                    contentHeight: fields.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    interactive: contentHeight > height

                    Column {
                        id: fields
                        width: form.width
                        spacing: 16

                        OVTextField {
                            objectName: "songEventBarIndexField"
                            width: parent.width
                            label: "Bar index"
                            keyboardType: "number"
                            controller: barIndexText
                            errorText: dialog.model ? dialog.model.barIndexError : ""
                        }
                        OVTextField {
                            objectName: "songEventLabelField"
                            width: parent.width
                            label: "Label"
                            controller: labelText
                            errorText: dialog.model ? dialog.model.labelError : ""
                        }
                        OVDropdownCard {
                            objectName: "songEventAudioCueTypeField"
                            width: parent.width
                            label: "Audio cue"
                            options: dialog.model ? dialog.model.cueTypeLabels : []
                            value: dialog.model ? dialog.model.cueTypeLabels[dialog.model.cueTypeIndex] : ""
                            changeAction: (option) => dialog.model.chooseCueType(dialog.model.cueTypeLabels.indexOf(option))
                        }
                        OVTextField {
                            objectName: "songEventBarsBeforeField"
                            width: parent.width
                            label: "Bars before"
                            keyboardType: "number"
                            controller: barsBeforeText
                            errorText: dialog.model ? dialog.model.barsBeforeError : ""
                        }

                        CueFields {
                            width: parent.width
                            spacing: 16
                            model: dialog.model
                            voiceShown: dialog.model && dialog.model.isVoiceCue
                            customFileShown: dialog.model && dialog.model.isCustomFileCue
                            voiceMenuShown: dialog.model && dialog.model.voiceMenuShown
                            missingFileText: "Custom file path must not be empty"
                            keys: ({
                                voiceTextField: "songEventVoiceTextField",
                                voiceMenu: "songEventVoiceIdentifierField",
                                voiceStatusText: "songEventVoiceStatusText",
                                voicePreviewRow: "songEventVoicePreviewRow",
                                voicePreviewButton: "songEventVoicePreviewButton",
                                voicePreviewText: "songEventVoicePreviewText",
                                customFileRow: "songEventCustomFilePickerRow",
                                customFileName: "songEventCustomFileName",
                                pickFileButton: "songEventPickCustomFileButton",
                                missingFileText: "songEventCustomFileError",
                                customFilePreviewRow: "songEventCustomFilePreviewRow",
                                customFilePreviewButton: "songEventCustomFilePreviewButton",
                                customFilePreviewText: "songEventCustomFilePreviewText"
                            })
                        }
                    }
                }

                OVText {
                    id: message
                    objectName: "songEventDialogMessage"
                    visible: messageTimer.running
                    width: parent.width
                    wrapMode: Text.Wrap
                    textStyle: Theme.bodyMedium
                    color: Theme.error
                    Timer {
                        id: messageTimer
                        interval: 4000
                    }
                }

                Row {
                    anchors.right: parent.right
                    spacing: 12
                    OVTextButton {
                        objectName: "songEventDialogCancel"
                        label: "Cancel"
                        pressAction: () => dialog.close()
                    }
                    OVButton {
                        objectName: "songEventDialogSave"
                        label: "Save"
                        pressAction: () => dialog.save()
                    }
                }
            }
        }
    }
}
