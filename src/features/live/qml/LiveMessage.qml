import QtQuick
import Orvanta.Widgets

// A transition message (count-in, setlist step, setlist end) in the accent colour, centred.
OVText {
    horizontalAlignment: Text.AlignHCenter
    textStyle: Theme.headlineLarge
    color: Theme.accent
}
