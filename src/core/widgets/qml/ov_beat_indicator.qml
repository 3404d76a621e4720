import QtQuick
import Orvanta.Widgets

// One dot per beat of the bar (at most 32, eight to a row, rows centred): `activateBeat(n, level)`
// lights dot n (1-based) in its level's colour and fades it out over 200 ms; other numbers are
// ignored and other dots keep fading. A dot lit high is 24 px (else 20) and glows while it fades.
// The owner calls activateBeat through the indicator's id; the dots' state, size and colour are
// worked out in C++ and written into the dot's circle and glow, so a beat runs no binding.
OVBeatIndicatorState {
    id: root

    implicitWidth: rows.implicitWidth
    implicitHeight: rows.implicitHeight

    Column {
        id: rows
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8

        Repeater {
            model: root.rowLengths

            Row {
                id: row
                required property int index
                required property int modelData

                objectName: "beatRow" + index
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8

                Repeater {
                    model: row.modelData

                    BeatDot {
                        id: dot

                        required property int index

                        objectName: "beatDot" + dotIndex
                        indicator: root
                        dotIndex: row.index * 8 + index
                        anchors.verticalCenter: parent.verticalCenter
                        disc: dotDisc
                        glow: dotHalo

                        // Colour, opacity and visibility are written by the dot.
                        OVShadow {
                            id: dotHalo
                            objectName: "dotGlow"
                            anchors.fill: parent
                            radius: width / 2
                            color: Theme.accent
                            blur: 20
                            spread: -4
                        }
                        Rectangle {
                            id: dotDisc
                            anchors.fill: parent
                            radius: width / 2
                        }
                    }
                }
            }
        }
    }
}
