import QtQuick
import Orvanta.Widgets

// The large tempo read-out. `pulse()` (called through its id on every beat) swells it to 1.02 and
// glows it over 150 ms, then back over 150 ms; a pulse while one runs restarts from rest. The pulse
// runs in C++ (OVBpmDisplayState), which writes the column's scale and the glow's opacity, so a
// beat restarts it without building an animation or running a binding.
OVBpmDisplayState {
    id: root

    property int bpm: 0
    property string unitLabel: "BPM"

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight
    swelling: column
    halo: bpmHalo

    Column {
        id: column
        objectName: "bpmColumn"
        anchors.centerIn: parent
        spacing: 4

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            // Line height 1.0: the number's box is exactly its font size tall.
            width: number.implicitWidth
            height: Theme.displayLarge.lineHeight

            OVShadow {
                id: bpmHalo
                objectName: "bpmGlow"
                anchors.fill: parent
                color: Theme.accent
                blur: 40
                spread: -8
            }
            OVText {
                id: number
                objectName: "bpmNumber"
                anchors.verticalCenter: parent.verticalCenter
                text: String(root.bpm)
                textStyle: Theme.displayLarge
            }
        }
        OVText {
            objectName: "bpmUnit"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.unitLabel
            font.family: Theme.fontSans
            font.pixelSize: 11
            font.weight: Font.DemiBold
            font.letterSpacing: 2
            color: Theme.mutedText
        }
    }
}
