import QtQuick
import Orvanta.Widgets

// One dot per beat of the bar (at most 32, eight to a row, rows centred): `activateBeat(n, level)`
// lights dot n (1-based) in its level's colour and fades it out over 200 ms; other numbers are
// ignored and other dots keep fading. A dot lit high is 24 px (else 20) and glows while it fades.
// The owner calls activateBeat through the indicator's id; it runs no timer of its own.
Item {
    id: root

    property int beatCount: 0
    readonly property int dotCount: KitMath.dotCount(beatCount)
    property var _dots: []

    function activateBeat(beatNumber, level) {
        if (!(beatNumber >= 1 && beatNumber <= dotCount))
            return
        const dot = _dots[beatNumber - 1]
        if (dot)
            dot.light(KitMath.levelIndex(level))
    }

    function dot(index) {
        return _dots[index] || null
    }

    implicitWidth: rows.implicitWidth
    implicitHeight: rows.implicitHeight

    onDotCountChanged: _dots = []

    Column {
        id: rows
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8

        Repeater {
            model: KitMath.beatRows(root.dotCount)

            Row {
                id: row
                readonly property int rowIndex: index
                readonly property int length: modelData

                objectName: "beatRow" + index
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8

                Repeater {
                    model: row.length

                    Item {
                        id: dot

                        readonly property int dotIndex: row.rowIndex * 8 + index
                        property int level: OVAccent.Normal
                        property real fade: 0
                        readonly property color fill: KitMath.dotColor(level, fade)

                        function light(newLevel) {
                            level = newLevel
                            fadeOut.restart()
                        }

                        objectName: "beatDot" + dotIndex
                        anchors.verticalCenter: parent.verticalCenter
                        width: KitMath.dotDiameter(level)
                        height: width

                        OVShadow {
                            objectName: "dotGlow"
                            anchors.fill: parent
                            radius: width / 2
                            visible: dot.level === OVAccent.High && dot.fade > 0
                            opacity: 0.6 * dot.fade
                            color: Theme.accent
                            blur: 20
                            spread: -4
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: dot.fill
                        }

                        NumberAnimation {
                            id: fadeOut
                            target: dot
                            property: "fade"
                            from: 1
                            to: 0
                            duration: 200
                        }

                        Component.onCompleted: root._dots[dotIndex] = dot
                    }
                }
            }
        }
    }
}
