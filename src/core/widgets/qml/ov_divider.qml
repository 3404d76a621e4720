import QtQuick
import Orvanta.Widgets

// A 1 px line in the border colour.
Rectangle {
    implicitWidth: 100
    implicitHeight: Theme.dividerThickness
    color: Theme.border
}
