import QtQuick
import Orvanta.Widgets
import Orvanta.SongEditor

// The editor of the song's backing file under its name in the linked-audio card: the start
// offset (waveform strip, steps and field), a preview from that offset and the live-mode switch.
// Every change goes to `form` (the song editor form), which saves the song; nothing is kept here.
// A failed preview is told through transientMessage ("Could not preview linked audio: ...").
Column {
    id: root

    property var form: null
    readonly property InlineLinkedAudioEditorModel model: host.model
    readonly property bool previewing: model !== null && model.isPreviewing

    signal transientMessage(string text)

    function refresh() {
        host.refresh()
    }

    spacing: 12

    InlineLinkedAudioEditorHost {
        id: host
        form: root.form
    }
    Connections {
        target: root.model
        function onTransientMessage(text) {
            root.transientMessage(text)
        }
    }

    Item {
        width: root.width
        height: previewButton.implicitHeight
        OVText {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: "Offset"
            textStyle: Theme.titleSmall
        }
        OVButton {
            id: previewButton
            objectName: "songLinkedAudioPreviewButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            variant: OVButton.Secondary
            label: root.previewing ? "Stop" : "Preview"
            icon: root.previewing ? Icons.stop : Icons.play
            pressAction: root.model ? () => root.model.togglePreview() : null
        }
    }

    LinkedAudioWaveformEditor {
        objectName: "songLinkedAudioWaveformEditor"
        width: root.width
        waveform: root.model ? root.model.waveform : undefined
        offsetMillis: root.model ? root.model.offsetMillis : 0
        loading: root.model !== null && root.model.isLoadingWaveform
        errorText: root.model ? root.model.waveformError : ""
        changeAction: (offset) => root.model.setOffsetMilliseconds(offset)
    }

    Row {
        id: steps
        readonly property real buttonsWidth: minus100.width + minus10.width + plus10.width + plus100.width
        width: root.width
        spacing: 8
        OffsetStepButton {
            id: minus100
            objectName: "songLinkedAudioOffsetMinus100Button"
            anchors.verticalCenter: parent.verticalCenter
            label: "\u2212100"
            pressAction: () => root.model.adjustOffset(-100)
        }
        OffsetStepButton {
            id: minus10
            objectName: "songLinkedAudioOffsetMinus10Button"
            anchors.verticalCenter: parent.verticalCenter
            label: "\u221210"
            pressAction: () => root.model.adjustOffset(-10)
        }
        OVTextField {
            id: offsetField
            objectName: "songLinkedAudioOffsetField"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(96, steps.width - steps.buttonsWidth - 4 * steps.spacing)
            label: "Offset (ms)"
            keyboardType: "number"
            controller: offsetBuffer
            errorText: root.model ? root.model.offsetError : ""
            Component.onCompleted: input.horizontalAlignment = TextInput.AlignHCenter
        }
        OffsetStepButton {
            id: plus10
            objectName: "songLinkedAudioOffsetPlus10Button"
            anchors.verticalCenter: parent.verticalCenter
            label: "+10"
            pressAction: () => root.model.adjustOffset(10)
        }
        OffsetStepButton {
            id: plus100
            objectName: "songLinkedAudioOffsetPlus100Button"
            anchors.verticalCenter: parent.verticalCenter
            label: "+100"
            pressAction: () => root.model.adjustOffset(100)
        }
    }

    // The field's buffer follows the model's text; each edit goes to the model, which applies a
    // whole number at once (and may write the clamped value back).
    OVTextController {
        id: offsetBuffer
        text: root.model ? root.model.offsetText : ""
        onTextChanged: {
            if (root.model && text !== root.model.offsetText)
                root.model.setOffsetText(text)
        }
    }
    Connections {
        target: root.model
        function onStateChanged() {
            if (offsetBuffer.text !== root.model.offsetText)
                offsetBuffer.text = root.model.offsetText
        }
    }

    Item {
        width: root.width
        height: 48
        OVText {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: "Play in live mode"
        }
        OVToggle {
            objectName: "songLinkedAudioPlayInLiveModeSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            value: root.model !== null && root.model.playInLiveMode
            changeAction: (on) => root.model.setPlayInLiveMode(on)
        }
    }
}
