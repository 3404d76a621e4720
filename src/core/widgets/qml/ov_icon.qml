import QtQuick
import Orvanta.Widgets

// One Material Icons glyph (a codepoint from Icons), centred in a square of `size`.
Text {
    property int size: Theme.iconSize

    width: size
    height: size
    textFormat: Text.PlainText
    font.family: Theme.fontIcons
    font.pixelSize: size
    color: Theme.secondaryText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
