import QtQuick
import Orvanta.Widgets

// The keyboard focus mark: a 2 px ring in the light accent around its parent's box.
Rectangle {
    property real gap: 2

    anchors.fill: parent
    anchors.margins: -(gap + border.width)
    color: "transparent"
    border.width: 2
    border.color: Theme.lightAccent
}
