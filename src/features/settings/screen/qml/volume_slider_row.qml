import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets

// One volume: icon, label and the stored whole percentage above a 0..100 slider in whole steps.
// Every move, also during a drag, calls `changeAction` with the value rounded half away from zero;
// the text shows what the owner stored, never the slider's position.
ColumnLayout {
    id: row

    property string icon
    property string label
    property int percent: 0
    property var changeAction: null

    spacing: 4

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        OVIcon {
            objectName: "volumeIcon"
            text: row.icon
            size: 20
        }
        OVText {
            objectName: "volumeLabel"
            Layout.fillWidth: true
            text: row.label
            textStyle: Theme.bodyLarge
        }
        OVText {
            objectName: "volumePercent"
            text: row.percent + "%"
            textStyle: Theme.labelLarge
            color: Theme.secondaryText
        }
    }
    OVSlider {
        objectName: "volumeSlider"
        Layout.fillWidth: true
        value: row.percent
        min: 0
        max: 100
        divisions: 100
        changeAction: typeof row.changeAction === "function"
                      ? v => row.changeAction(v < 0 ? -Math.round(-v) : Math.round(v)) : null
    }
}
