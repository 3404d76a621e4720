import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets

// Tempo, its minus and plus, the slider, the tap button and the tap hint, on a glass card.
OVCard {
    id: root

    required property var screen
    required property var controller
    property QtObject viewModel: null

    glass: true

    ColumnLayout {
        width: root.width - 2 * root.padding
        spacing: 8

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 24

            OVIconButton {
                objectName: "bpm-decrement"
                icon: Icons.removeCircleOutline
                iconSize: 40
                enabled: root.screen.canDecrementBpm
                color: enabled ? Theme.accent : Theme.mutedText
                pressAction: () => root.viewModel.changeTempo(root.screen.bpm - 1)
            }
            OVText {
                objectName: "bpm-value"
                text: root.screen.bpm
                textStyle: Theme.displayLarge
                horizontalAlignment: Text.AlignHCenter
                Layout.minimumWidth: 140
            }
            OVIconButton {
                objectName: "bpm-increment"
                icon: Icons.addCircleOutline
                iconSize: 40
                enabled: root.screen.canIncrementBpm
                color: enabled ? Theme.accent : Theme.mutedText
                pressAction: () => root.viewModel.changeTempo(root.screen.bpm + 1)
            }
        }
        OVText {
            Layout.alignment: Qt.AlignHCenter
            text: "BPM"
            textStyle: Theme.labelMedium
            color: Theme.secondaryText
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            OVSlider {
                objectName: "bpm-slider"
                Layout.fillWidth: true
                min: 20
                max: 320
                divisions: 300
                value: root.screen.bpm
                changeAction: (value) => root.viewModel.changeTempo(value)
            }
            TapTempoButton {
                viewModel: root.viewModel
            }
        }
        OVText {
            objectName: "tap-tempo-hint"
            Layout.alignment: Qt.AlignHCenter
            text: root.screen.tapHint
            textStyle: Theme.bodyMedium
            color: Theme.secondaryText
        }
    }
}
