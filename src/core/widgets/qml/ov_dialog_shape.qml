import QtQuick
import Orvanta.Widgets

// The outline every dialog takes: raised surface, radius 24, a 1 px border in the accent at 15 %.
Rectangle {
    radius: Theme.dialogRadius
    color: Theme.raisedSurface
    border.width: 1
    border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.15)
}
