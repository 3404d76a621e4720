import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets

// The click sound set the practice metronome plays; a choice goes to `chooseAction`.
ColumnLayout {
    id: section

    property var labels: []
    property var metronome: null
    property var chooseAction: null

    spacing: 12

    OVDropdownCard {
        objectName: "clickSoundCard"
        Layout.fillWidth: true
        label: "Click Sound"
        value: section.metronome ? section.metronome.state.clickSoundSetIndex : 0
        options: section.labels.map((label, index) => index)
        labelOf: index => section.labels[index] || ""
        changeAction: section.metronome ? section.chooseAction : null
    }
}
