import QtQuick
import Orvanta.Widgets
import Orvanta.CueEditing
import Orvanta.Setlists

// Adds or edits one transition step over its model (TransitionStepDialogModel): type, value or
// pause, and for an audio step the cue with voice or custom file and their previews. Save closes
// with the built step while every field on show passes; Cancel, Escape or a tap outside close
// without one. Nothing is stored here.
OVDialog {
    id: dialog
    objectName: "transitionStepDialog"

    property TransitionStepDialogModel model: null

    readonly property int type: model ? model.typeIndex : 0
    readonly property int cueType: model ? model.cueTypeIndex : 0
    readonly property bool isAudio: type === 3
    readonly property bool isVoice: isAudio && cueType === 5
    readonly property bool isCustomFile: isAudio && cueType === 6

    function save() {
        const step = model.submit()
        if (step !== undefined && step !== null)
            finish(step)
    }

    onClosed: if (model) model.cancel()

    // The field buffers follow the model whenever it changes a text itself ("Manual wait" sets
    // the count-in text to 0); typing reports every edit to the model.
    OVTextController { id: valueText; text: dialog.model ? dialog.model.valueText : "" }
    OVTextController { id: minutesText; text: dialog.model ? dialog.model.pauseMinutesText : "" }
    OVTextController { id: secondsText; text: dialog.model ? dialog.model.pauseSecondsText : "" }
    Connections {
        target: dialog.model
        function onStateChanged() {
            const m = dialog.model
            if (valueText.text !== m.valueText) valueText.text = m.valueText
            if (minutesText.text !== m.pauseMinutesText) minutesText.text = m.pauseMinutesText
            if (secondsText.text !== m.pauseSecondsText) secondsText.text = m.pauseSecondsText
        }
        function onTransientMessage(text) {
            message.text = text
            messageTimer.restart()
        }
    }
    Connections {
        target: valueText
        function onTextChanged() { if (dialog.model) dialog.model.setValueText(valueText.text) }
    }
    Connections {
        target: minutesText
        function onTextChanged() { if (dialog.model) dialog.model.setPauseMinutesText(minutesText.text) }
    }
    Connections {
        target: secondsText
        function onTextChanged() { if (dialog.model) dialog.model.setPauseSecondsText(secondsText.text) }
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

                OVDropdownCard {
                    objectName: "stepTypeChooser"
                    width: parent.width
                    label: "Step type"
                    options: dialog.model ? dialog.model.typeLabels : []
                    value: dialog.model ? dialog.model.typeLabels[dialog.type] : ""
                    changeAction: (option) => dialog.model.chooseType(dialog.model.typeLabels.indexOf(option))
                }
                OVTextField {
                    objectName: "countInBarsField"
                    visible: dialog.type === 0
                    width: parent.width
                    label: "Count-in bars"
                    keyboardType: "number"
                    controller: valueText
                    errorText: dialog.model ? dialog.model.valueError : ""
                }
                Row {
                    visible: dialog.type === 1
                    width: parent.width
                    spacing: 12
                    OVTextField {
                        objectName: "pauseMinutesField"
                        width: (parent.width - 12) / 2
                        label: "Minutes"
                        keyboardType: "number"
                        controller: minutesText
                        errorText: dialog.model ? dialog.model.pauseMinutesError : ""
                    }
                    OVTextField {
                        objectName: "pauseSecondsField"
                        width: (parent.width - 12) / 2
                        label: "Seconds"
                        keyboardType: "number"
                        controller: secondsText
                        errorText: dialog.model ? dialog.model.pauseSecondsError : ""
                    }
                }
                OVDropdownCard {
                    objectName: "audioCueChooser"
                    visible: dialog.isAudio
                    width: parent.width
                    label: "Audio cue"
                    options: dialog.model ? dialog.model.cueTypeLabels : []
                    value: dialog.model ? dialog.model.cueTypeLabels[dialog.cueType] : ""
                    changeAction: (option) => dialog.model.chooseCueType(dialog.model.cueTypeLabels.indexOf(option))
                }

                CueFields {
                    width: parent.width
                    model: dialog.model
                    voiceShown: dialog.isVoice
                    customFileShown: dialog.isCustomFile
                    voicesLoading: dialog.model && dialog.model.isLoadingVoices
                    voiceMenuShown: dialog.model && dialog.model.voiceStatusMessage === ""
                    missingFileText: "A custom audio file is required"
                    keys: ({
                        voiceTextField: "voiceTextField",
                        voicesLoading: "voicesLoading",
                        voiceStatusText: "voiceStatusMessage",
                        voiceMenu: "voiceChooser",
                        voicePreviewButton: "voicePreviewButton",
                        customFileName: "customFileName",
                        pickFileButton: "pickFileButton",
                        missingFileText: "customFileRequired",
                        customFilePreviewButton: "filePreviewButton"
                    })
                }
            }
        }

        OVText {
            id: message
            objectName: "dialogTransientMessage"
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
                objectName: "stepDialogCancel"
                label: "Cancel"
                pressAction: () => dialog.close()
            }
            OVButton {
                objectName: "stepDialogSave"
                label: "Save"
                pressAction: () => dialog.save()
            }
        }
    }
}
