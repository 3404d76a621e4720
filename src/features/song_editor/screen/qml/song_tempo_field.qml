import QtQuick
import Orvanta.Widgets
import Orvanta.SongEditor

// The song editor's tempo control: the caption, the tempo between a minus and a plus button, a
// slider over 20..320 in 1-BPM steps and a "BPM" field over the owner's text buffer. Controlled:
// it shows `bpm` and reports a tempo through `changeAction(tempo)` for a step (the field's text is
// then set to it), a slider move, or an edit whose text is a whole number within 20..320; any other
// text reports nothing. The field's message is the owner's (`errorText`).
Column {
    id: root

    property string sliderKey
    property string fieldKey
    property string caption
    property int bpm: 120
    property OVTextController textController: null
    property string errorText: ""
    property var changeAction: null

    function report(tempo) {
        if (typeof changeAction === "function")
            changeAction(tempo)
    }
    function step(by) {
        const tempo = SongTempoFieldRules.steppedTempo(bpm, by)
        if (tempo === bpm)
            return
        _stepping = true
        if (textController)
            textController.text = String(tempo)
        _stepping = false
        report(tempo)
    }

    property bool _stepping: false

    spacing: 8

    Connections {
        target: root.textController
        function onTextChanged() {
            const tempo = SongTempoFieldRules.reportedTempo(root.textController.text)
            if (!root._stepping && tempo >= 0 && tempo !== root.bpm)
                root.report(tempo)
        }
    }

    OVText {
        text: root.caption
        textStyle: Theme.headlineSmall
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 16
        OVIconButton {
            objectName: "bpm-decrement"
            anchors.verticalCenter: parent.verticalCenter
            icon: Icons.removeCircleOutline
            tooltip: "Decrease BPM"
            enabled: root.bpm > SongTempoFieldRules.minimum
            opacity: enabled ? 1 : 0.38
            pressAction: () => root.step(-1)
        }
        OVText {
            objectName: "bpmValueText"
            anchors.verticalCenter: parent.verticalCenter
            width: 88
            horizontalAlignment: Text.AlignHCenter
            text: String(root.bpm)
            textStyle: Theme.headlineLarge
        }
        OVIconButton {
            objectName: "bpm-increment"
            anchors.verticalCenter: parent.verticalCenter
            icon: Icons.addCircleOutline
            tooltip: "Increase BPM"
            enabled: root.bpm < SongTempoFieldRules.maximum
            opacity: enabled ? 1 : 0.38
            pressAction: () => root.step(1)
        }
    }
    OVSlider {
        objectName: root.sliderKey
        width: parent.width
        value: root.bpm
        min: SongTempoFieldRules.minimum
        max: SongTempoFieldRules.maximum
        divisions: SongTempoFieldRules.maximum - SongTempoFieldRules.minimum
        changeAction: (value) => root.report(SongTempoFieldRules.sliderTempo(value))
    }
    OVTextField {
        objectName: root.fieldKey
        width: parent.width
        label: "BPM"
        keyboardType: "number"
        controller: root.textController
        errorText: root.errorText
    }
}
