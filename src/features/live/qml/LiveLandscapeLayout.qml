import QtQuick
import Orvanta.Widgets

// The landscape layout: two columns of equal width, each centred vertically. Left: the transition
// message, else the tempo; below it the Play/Stop button. Right: header, song info, position, dots,
// events and (desktop) the Space hint.
Row {
    id: root

    required property QtObject model
    required property QtObject controller
    property bool desktop: true
    readonly property Item bpmDisplay: tempo.visible ? tempo : null
    readonly property Item beatIndicator: dots

    Item {
        width: root.width / 2
        height: root.height

        Column {
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 32

            LiveMessage {
                objectName: "liveTransitionMessage"
                width: parent.width
                visible: root.model.showsMessageAlone
                text: root.model.message
            }
            OVText {
                objectName: "liveErrorMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                visible: text !== "" && !root.model.showsMessageAlone
                text: root.model.errorText
                textStyle: Theme.bodyLarge
                color: Theme.error
            }
            OVBpmDisplay {
                id: tempo
                objectName: "liveBpmDisplay"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !root.model.showsMessageAlone
                bpm: root.model.bpm
                unitLabel: "BPM"
            }
            LivePlayStopButton {
                objectName: "livePlayStopButton"
                anchors.horizontalCenter: parent.horizontalCenter
                playing: root.model.isPlaying
                starting: root.model.isStarting
                pressAction: () => root.controller.togglePlayback()
            }
        }
    }
    Item {
        id: right
        width: root.width / 2
        height: root.height

        Column {
            id: column
            anchors.verticalCenter: parent.verticalCenter
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 48
            spacing: 20

            LiveReadouts {
                width: parent.width
                model: root.model
            }
            OVBeatIndicator {
                id: dots
                objectName: "liveBeatIndicator"
                anchors.horizontalCenter: parent.horizontalCenter
                beatCount: root.model.beatsPerBar
            }
            LiveEventDisplay {
                objectName: "liveEvents"
                width: parent.width
                height: Math.min(implicitHeight, Math.max(0, right.height - 120 - y))
                currentEvents: root.model.currentEvents
                nextEvents: root.model.nextEvents
            }
            OVText {
                objectName: "liveSpaceHint"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                visible: root.desktop
                text: root.model.spaceHint
                textStyle: Theme.labelSmall
            }
        }
    }
}
