import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets

// A section caption of the export sheet ("CONTENT", "FILE LAYOUT").
OVText {
    Layout.fillWidth: true
    Layout.topMargin: 8
    textStyle: Theme.labelMedium
    color: Theme.mutedText
    font.letterSpacing: 1.2
}
