import QtQuick
import Orvanta.Widgets

// The song editor's meter: "Beats Per Bar" (1 to 32) and "Beat Unit" (1, 2, 4, 8, 16, 32) side by
// side at equal widths. Controlled: each choice goes to its action.
Row {
    id: root

    property string beatsPerBarKey
    property string beatUnitKey
    property int beatsPerBar: 4
    property int beatUnit: 4
    property var beatsPerBarAction: null
    property var beatUnitAction: null

    readonly property var beatsPerBarOptions: Array.from({ length: 32 }, (_, i) => i + 1)
    readonly property var beatUnitOptions: [1, 2, 4, 8, 16, 32]

    spacing: 12

    OVDropdownCard {
        objectName: root.beatsPerBarKey
        width: (root.width - root.spacing) / 2
        label: "Beats Per Bar"
        options: root.beatsPerBarOptions
        value: root.beatsPerBar
        changeAction: (option) => { if (typeof root.beatsPerBarAction === "function") root.beatsPerBarAction(option) }
    }
    OVDropdownCard {
        objectName: root.beatUnitKey
        width: (root.width - root.spacing) / 2
        label: "Beat Unit"
        options: root.beatUnitOptions
        value: root.beatUnit
        changeAction: (option) => { if (typeof root.beatUnitAction === "function") root.beatUnitAction(option) }
    }
}
