import QtQuick
import Orvanta.Widgets

// The large tempo read-out. `pulse()` (called through its id on every beat) swells it to 1.02 and
// glows it over 150 ms, then back over 150 ms; a pulse while one runs restarts from rest.
Item {
    id: root

    property int bpm: 0
    property string unitLabel: "BPM"
    property real progress: 0
    readonly property real glow: KitMath.easeOut(progress)

    function pulse() {
        swell.stop()
        progress = 0
        swell.start()
    }

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    SequentialAnimation {
        id: swell
        NumberAnimation { target: root; property: "progress"; from: 0; to: 1; duration: 150 }
        NumberAnimation { target: root; property: "progress"; from: 1; to: 0; duration: 150 }
    }

    Column {
        id: column
        objectName: "bpmColumn"
        anchors.centerIn: parent
        spacing: 4
        scale: KitMath.bpmPulseScale(root.progress)

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            // Line height 1.0: the number's box is exactly its font size tall.
            width: number.implicitWidth
            height: Theme.displayLarge.lineHeight

            OVShadow {
                objectName: "bpmGlow"
                anchors.fill: parent
                color: Theme.accent
                blur: 40
                spread: -8
                opacity: 0.4 * root.glow
                visible: opacity > 0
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
