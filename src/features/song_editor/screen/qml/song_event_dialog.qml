import QtQuick
import Orvanta.App
import Orvanta.Widgets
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
            OVTextController { id: voiceText; text: dialog.model ? dialog.model.voiceText : "" }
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
                target: voiceText
                function onTextChanged() { if (dialog.model) dialog.model.setVoiceText(voiceText.text) }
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

                        // Voice cue: text, voice menu or status text, preview row.
                        OVTextField {
                            objectName: "songEventVoiceTextField"
                            visible: dialog.model && dialog.model.isVoiceCue
                            width: parent.width
                            label: "Voice text"
                            controller: voiceText
                            errorText: dialog.model ? dialog.model.voiceTextError : ""
                        }
                        OVDropdownCard {
                            objectName: "songEventVoiceIdentifierField"
                            visible: dialog.model && dialog.model.isVoiceCue && dialog.model.voiceMenuShown
                            width: parent.width
                            label: "Voice"
                            options: dialog.model ? dialog.model.voiceLabels : []
                            value: dialog.model ? dialog.model.voiceLabels[dialog.model.voiceIndex] : ""
                            changeAction: (option) => dialog.model.chooseVoice(dialog.model.voiceLabels.indexOf(option))
                        }
                        OVText {
                            objectName: "songEventVoiceStatusText"
                            visible: dialog.model && dialog.model.isVoiceCue && dialog.model.voiceStatusMessage !== ""
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: dialog.model ? dialog.model.voiceStatusMessage : ""
                            textStyle: Theme.bodyMedium
                            color: Theme.error
                        }
                        Row {
                            objectName: "songEventVoicePreviewRow"
                            visible: dialog.model && dialog.model.isVoiceCue
                            spacing: 8
                            OVIconButton {
                                objectName: "songEventVoicePreviewButton"
                                readonly property bool playing: dialog.model && dialog.model.isPreviewingVoice
                                enabled: playing || (dialog.model && dialog.model.voicePreviewEnabled)
                                icon: playing ? Icons.stop : Icons.play
                                tooltip: playing ? "Stop preview" : "Preview voice"
                                color: enabled ? Theme.accent : Theme.mutedText
                                pressAction: playing ? () => dialog.model.stopVoicePreview()
                                                     : () => dialog.model.previewVoice()
                            }
                            OVText {
                                objectName: "songEventVoicePreviewText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: dialog.model && dialog.model.isPreviewingVoice ? "Playing..." : "Preview voice"
                                color: Theme.secondaryText
                            }
                        }

                        // Custom file cue: the chosen file and Pick file, the missing-file text or
                        // the preview row.
                        Item {
                            objectName: "songEventCustomFilePickerRow"
                            visible: dialog.model && dialog.model.isCustomFileCue
                            width: parent.width
                            height: pickButton.implicitHeight
                            OVText {
                                objectName: "songEventCustomFileName"
                                readonly property bool none: !dialog.model || dialog.model.customFileDisplayName === ""
                                anchors.left: parent.left
                                anchors.right: pickButton.left
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                text: none ? "No file selected" : dialog.model.customFileDisplayName
                                color: none ? Theme.secondaryText : Theme.text
                            }
                            OVButton {
                                id: pickButton
                                objectName: "songEventPickCustomFileButton"
                                anchors.right: parent.right
                                label: "Pick file"
                                icon: Icons.folderOpen
                                variant: OVButton.Secondary
                                pressAction: () => dialog.model.pickCustomFile()
                            }
                        }
                        OVText {
                            objectName: "songEventCustomFileError"
                            visible: dialog.model && dialog.model.customFileMissing
                            text: "Custom file path must not be empty"
                            textStyle: Theme.bodySmall
                            color: Theme.error
                        }
                        Row {
                            objectName: "songEventCustomFilePreviewRow"
                            visible: dialog.model && dialog.model.isCustomFileCue && !dialog.model.customFileMissing
                            spacing: 8
                            OVIconButton {
                                objectName: "songEventCustomFilePreviewButton"
                                readonly property bool playing: dialog.model && dialog.model.isPreviewingCustomFile
                                icon: playing ? Icons.stop : Icons.play
                                tooltip: playing ? "Stop preview" : "Preview file"
                                color: Theme.accent
                                pressAction: playing ? () => dialog.model.stopCustomFilePreview()
                                                     : () => dialog.model.previewCustomFile()
                            }
                            OVText {
                                objectName: "songEventCustomFilePreviewText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: dialog.model && dialog.model.isPreviewingCustomFile ? "Playing..." : "Preview file"
                                color: Theme.secondaryText
                            }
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
