import QtQuick
import Orvanta.Widgets

// Every text of the application: plain text always (data never renders markup or fetches images),
// one line cut with an ellipsis unless the owner asks for wrapping. `textStyle` is a Theme style.
Text {
    property var textStyle: Theme.bodyLarge

    textFormat: Text.PlainText
    font: textStyle.font
    color: textStyle.color
    lineHeightMode: textStyle.lineHeight > 0 ? Text.FixedHeight : Text.ProportionalHeight
    lineHeight: textStyle.lineHeight > 0 ? textStyle.lineHeight : 1.0
    elide: wrapMode === Text.NoWrap ? Text.ElideRight : Text.ElideNone
    maximumLineCount: wrapMode === Text.NoWrap ? 1 : 100000
}
