import QtQuick
import Orvanta.Widgets

// The cue part of a dialog over its model (the song event dialog's or the transition step
// dialog's, both over the shared cue editor): for a voice cue the "Voice text" field, the voice
// area and the preview row; for a custom-file cue the file row with Pick file, then the
// missing-file text or the preview row. The dialogs differ in their keys, their missing-file text
// and their voice area, given here.
Column {
    id: root

    // The dialog's model: voiceText, voiceTextError, voiceLabels, voiceIndex, voiceStatusMessage,
    // isPreviewingVoice, voicePreviewEnabled, customFileDisplayName, customFileMissing,
    // isPreviewingCustomFile and their actions.
    property var model: null
    property bool voiceShown: false
    property bool customFileShown: false
    // The voice area: a small spinner while the voices load, else the status text when set, else
    // the "Voice" menu when shown.
    property bool voicesLoading: false
    property bool voiceMenuShown: false
    property string missingFileText: ""
    // Object names of the parts (voiceTextField, voicesLoading, voiceStatusText, voiceMenu,
    // voicePreviewRow, voicePreviewButton, voicePreviewText, customFileRow, customFileName,
    // pickFileButton, missingFileText, customFilePreviewRow, customFilePreviewButton,
    // customFilePreviewText); a part without one has none.
    property var keys: ({})

    visible: voiceShown || customFileShown
    spacing: 12

    function key(part) { return keys[part] || "" }

    // The field's buffer follows the model whenever the model changes the text itself; typing
    // reports every edit to the model.
    OVTextController { id: voiceText; text: root.model ? root.model.voiceText : "" }
    Connections {
        target: root.model
        function onStateChanged() {
            if (voiceText.text !== root.model.voiceText)
                voiceText.text = root.model.voiceText
        }
    }
    Connections {
        target: voiceText
        function onTextChanged() { if (root.model) root.model.setVoiceText(voiceText.text) }
    }

    Column {
        visible: root.voiceShown
        width: parent.width
        spacing: root.spacing

        OVTextField {
            objectName: root.key("voiceTextField")
            width: parent.width
            label: "Voice text"
            controller: voiceText
            errorText: root.model ? root.model.voiceTextError : ""
        }
        OVSpinner {
            objectName: root.key("voicesLoading")
            visible: root.voicesLoading
            size: 20
        }
        OVText {
            objectName: root.key("voiceStatusText")
            visible: !root.voicesLoading && root.model && root.model.voiceStatusMessage !== ""
            width: parent.width
            wrapMode: Text.Wrap
            text: root.model ? root.model.voiceStatusMessage : ""
            textStyle: Theme.bodySmall
            color: Theme.error
        }
        OVDropdownCard {
            objectName: root.key("voiceMenu")
            visible: !root.voicesLoading && root.voiceMenuShown
            width: parent.width
            label: "Voice"
            options: root.model ? root.model.voiceLabels : []
            value: root.model ? root.model.voiceLabels[root.model.voiceIndex] : ""
            changeAction: (option) => root.model.chooseVoice(root.model.voiceLabels.indexOf(option))
        }
        Row {
            objectName: root.key("voicePreviewRow")
            spacing: 8
            OVIconButton {
                objectName: root.key("voicePreviewButton")
                readonly property bool playing: root.model && root.model.isPreviewingVoice
                enabled: playing || (root.model && root.model.voicePreviewEnabled)
                icon: playing ? Icons.stop : Icons.play
                tooltip: playing ? "Stop preview" : "Preview voice"
                color: Theme.accent
                pressAction: playing ? () => root.model.stopVoicePreview() : () => root.model.previewVoice()
            }
            OVText {
                objectName: root.key("voicePreviewText")
                anchors.verticalCenter: parent.verticalCenter
                text: root.model && root.model.isPreviewingVoice ? "Playing..." : "Preview voice"
                color: Theme.secondaryText
            }
        }
    }

    Column {
        visible: root.customFileShown
        width: parent.width
        spacing: root.spacing

        Item {
            objectName: root.key("customFileRow")
            width: parent.width
            height: pickButton.implicitHeight
            OVText {
                objectName: root.key("customFileName")
                readonly property bool none: !root.model || root.model.customFileDisplayName === ""
                anchors.left: parent.left
                anchors.right: pickButton.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                text: none ? "No file selected" : root.model.customFileDisplayName
                color: none ? Theme.secondaryText : Theme.text
            }
            OVButton {
                id: pickButton
                objectName: root.key("pickFileButton")
                anchors.right: parent.right
                label: "Pick file"
                icon: Icons.folderOpen
                variant: OVButton.Secondary
                pressAction: () => root.model.pickCustomFile()
            }
        }
        OVText {
            objectName: root.key("missingFileText")
            visible: root.model && root.model.customFileMissing
            width: parent.width
            wrapMode: Text.Wrap
            text: root.missingFileText
            textStyle: Theme.bodySmall
            color: Theme.error
        }
        Row {
            objectName: root.key("customFilePreviewRow")
            visible: root.model && !root.model.customFileMissing
            spacing: 8
            OVIconButton {
                objectName: root.key("customFilePreviewButton")
                readonly property bool playing: root.model && root.model.isPreviewingCustomFile
                icon: playing ? Icons.stop : Icons.play
                tooltip: playing ? "Stop preview" : "Preview file"
                color: Theme.accent
                pressAction: playing ? () => root.model.stopCustomFilePreview() : () => root.model.previewCustomFile()
            }
            OVText {
                objectName: root.key("customFilePreviewText")
                anchors.verticalCenter: parent.verticalCenter
                text: root.model && root.model.isPreviewingCustomFile ? "Playing..." : "Preview file"
                color: Theme.secondaryText
            }
        }
    }
}
