import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets

// Beats per bar, beat unit and subdivision side by side, then the accent grid.
ColumnLayout {
    id: root

    required property var screen
    required property var controller
    property QtObject viewModel: null

    spacing: 16

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        OVDropdownCard {
            objectName: "beats-per-bar-dropdown"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: "Beats Per Bar"
            value: root.screen.beatsPerBar
            options: root.viewModel.beatsPerBarOptions
            changeAction: (count) => root.controller.setBeatsPerBar(count)
        }
        OVDropdownCard {
            objectName: "beat-unit-dropdown"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: "Beat Unit"
            value: root.screen.beatUnit
            options: root.viewModel.beatUnitOptions
            changeAction: (unit) => root.viewModel.chooseBeatUnit(unit)
        }
        OVDropdownCard {
            objectName: "subdivision-dropdown"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: "Subdivision"
            value: root.screen.subdivisionIndex
            options: [0, 1, 2, 3, 4, 5, 6, 7]
            labelOf: (index) => root.viewModel.subdivisionLabels[index]
            changeAction: (index) => root.viewModel.chooseSubdivision(index)
        }
    }
    OVText {
        text: "Accent Pattern"
        textStyle: Theme.labelLarge
        color: Theme.secondaryText
    }
    OVAccentGrid {
        objectName: "accent-grid"
        Layout.fillWidth: true
        accents: root.screen.accentLevels
        changeAction: (beat, level) => root.viewModel.chooseAccent(beat, KitMath.levelIndex(level))
    }
}
