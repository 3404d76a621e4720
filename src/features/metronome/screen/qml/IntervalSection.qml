import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets

// Interval training: the mode switch, and while it is on the interval, the tempo step, the maximum
// duration and the preview.
ColumnLayout {
    id: root

    required property var screen
    required property var controller
    property QtObject viewModel: null

    spacing: 16

    ToggleRow {
        Layout.fillWidth: true
        toggleName: "interval-mode-switch"
        title: "Enable Interval Mode"
        subtitle: "Cycle at fixed durations with optional BPM steps."
        value: root.screen.intervalModeEnabled
        changeAction: (on) => root.controller.setIntervalModeEnabled(on)
    }
    DurationRow {
        visible: root.screen.intervalModeEnabled
        Layout.fillWidth: true
        viewModel: root.viewModel
        fieldName: "interval-duration"
        label: "Interval Duration"
        minutes: root.screen.intervalMinutes
        seconds: root.screen.intervalSeconds
        minutesAction: (m) => root.controller.setIntervalDurationMinutes(m)
        secondsAction: (s) => root.controller.setIntervalDurationSeconds(s)
    }
    ToggleRow {
        visible: root.screen.intervalModeEnabled
        Layout.fillWidth: true
        toggleName: "bpm-step-switch"
        title: "BPM Step"
        subtitle: root.screen.bpmStepSubtitle
        value: root.screen.bpmStepEnabled
        changeAction: (on) => root.controller.setBpmStepEnabled(on)
    }
    OVStepper {
        objectName: "bpm-step-stepper"
        visible: root.screen.bpmStepEnabled
        Layout.fillWidth: true
        label: "BPM Step Size"
        value: root.screen.bpmStep
        incrementAction: () => root.controller.incrementBpmStep()
        decrementAction: () => root.controller.decrementBpmStep()
    }
    ToggleRow {
        visible: root.screen.intervalModeEnabled
        Layout.fillWidth: true
        toggleName: "max-duration-switch"
        title: "Max Duration"
        subtitle: root.screen.maximumDurationSubtitle
        value: root.screen.maximumDurationEnabled
        changeAction: (on) => root.controller.setMaximumDurationEnabled(on)
    }
    DurationRow {
        visible: root.screen.maximumDurationEnabled
        Layout.fillWidth: true
        viewModel: root.viewModel
        fieldName: "max-duration"
        label: "Maximum Duration"
        minutes: root.screen.maximumDurationMinutes
        seconds: root.screen.maximumDurationSeconds
        minutesAction: (m) => root.controller.setMaximumDurationMinutes(m)
        secondsAction: (s) => root.controller.setMaximumDurationSeconds(s)
    }
    OVCard {
        objectName: "interval-preview"
        visible: root.screen.intervalPreview.length > 0
        Layout.fillWidth: true

        ColumnLayout {
            width: parent.width
            spacing: 8

            OVText {
                text: "Interval Preview"
                textStyle: Theme.titleMedium
            }
            Repeater {
                model: root.screen.intervalPreview

                ColumnLayout {
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 8

                    OVDivider {
                        visible: index > 0
                        Layout.fillWidth: true
                    }
                    RowLayout {
                        objectName: "interval-preview-row" + index
                        Layout.fillWidth: true
                        OVText {
                            objectName: "previewTitle"
                            text: modelData.title
                            textStyle: Theme.bodyLarge
                        }
                        Item { Layout.fillWidth: true }
                        OVText {
                            objectName: "previewDetail"
                            text: modelData.detail
                            textStyle: Theme.bodyMedium
                            color: Theme.secondaryText
                        }
                    }
                }
            }
        }
    }
}
