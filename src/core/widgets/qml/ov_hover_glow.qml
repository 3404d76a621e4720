import QtQuick
import Orvanta.Widgets

// The hover glow of every pressable control: the accent at 15 %, blur 12, fading 150 ms linearly.
// Fills its parent; `shown` is hover-and-enabled.
OVShadow {
    property bool shown: false

    anchors.fill: parent
    color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.15)
    blur: 12
    opacity: shown ? 1 : 0
    visible: opacity > 0

    Behavior on opacity {
        NumberAnimation { duration: Theme.stateDuration }
    }
}
