import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets

// The portrait layout, top to bottom: (mobile) top bar; header, song info, position; the middle;
// the Play/Stop button; (desktop) the Space hint; (setlist) the setlist bar. The middle shows a
// transition message alone, or the manual-wait message, the tempo, the countdowns, the dots and
// the events, centred in the free space.
ColumnLayout {
    id: root

    required property QtObject model
    required property QtObject controller
    property bool desktop: true
    property var closeAction: null
    // The read-outs the beat listener drives; null while not on screen.
    readonly property Item bpmDisplay: tempo.visible ? tempo : null
    readonly property Item beatIndicator: dots.visible ? dots : null

    spacing: 16

    Loader {
        Layout.fillWidth: true
        active: !root.desktop
        visible: active
        sourceComponent: LiveTopBar {
            allowed: root.model.canExit
            closeAction: root.closeAction
        }
    }
    LiveReadouts {
        Layout.fillWidth: true
        model: root.model
    }
    Item {
        id: middle
        Layout.fillWidth: true
        Layout.fillHeight: true

        LiveMessage {
            objectName: "liveTransitionMessage"
            anchors.centerIn: parent
            width: parent.width
            visible: root.model.showsMessageAlone
            text: root.model.message
        }
        Column {
            id: centre
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(0, (middle.height - height) / 2)
            width: parent.width
            spacing: 16
            visible: !root.model.showsMessageAlone

            LiveMessage {
                objectName: "liveManualMessage"
                width: parent.width
                visible: root.model.showsManualMessage
                text: root.model.message
            }
            OVText {
                objectName: "liveErrorMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                visible: text !== ""
                text: root.model.errorText
                textStyle: Theme.bodyLarge
                color: Theme.error
            }
            OVBpmDisplay {
                id: tempo
                objectName: "liveBpmDisplay"
                anchors.horizontalCenter: parent.horizontalCenter
                bpm: root.model.bpm
                unitLabel: "BPM"
            }
            Column {
                width: parent.width
                spacing: 4
                visible: root.model.intervalCountdown !== "" || root.model.totalCountdown !== ""

                OVText {
                    objectName: "liveIntervalCountdown"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    visible: text !== ""
                    text: root.model.intervalCountdown
                    textStyle: Theme.titleMedium
                    color: Theme.accent
                }
                OVText {
                    objectName: "liveTotalCountdown"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    visible: text !== ""
                    text: root.model.totalCountdown
                    textStyle: Theme.titleMedium
                    color: Theme.accent
                }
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
                // Rows that do not fit the free space are clipped, never drawn over the button.
                height: Math.min(implicitHeight, Math.max(0, middle.height - y))
                currentEvents: root.model.currentEvents
                nextEvents: root.model.nextEvents
            }
        }
    }
    LivePlayStopButton {
        objectName: "livePlayStopButton"
        Layout.alignment: Qt.AlignHCenter
        playing: root.model.isPlaying
        starting: root.model.isStarting
        pressAction: () => root.controller.togglePlayback()
    }
    OVText {
        objectName: "liveSpaceHint"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        visible: root.desktop
        text: root.model.spaceHint
        textStyle: Theme.labelSmall
    }
    Loader {
        Layout.fillWidth: true
        active: root.model.showsSetlistBar
        visible: active
        sourceComponent: LiveSetlistBar {
            objectName: "liveSetlistBar"
            controller: root.controller
            busy: root.model.setlistBarBusy
        }
    }
}
