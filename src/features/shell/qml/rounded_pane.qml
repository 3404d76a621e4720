import QtQuick
import Orvanta.Shell
import Orvanta.Widgets

// A pane of the desktop pages: a surface container with rounded corners whose content is
// clipped. Clipping is rectangular, so the corners are masked in the page colour on top.
Rectangle {
    id: pane

    default property alias content: body.data
    readonly property int cornerRadius: 16

    color: Theme.surface
    radius: cornerRadius

    Item {
        id: body
        anchors.fill: parent
        clip: true
    }

    Repeater {
        model: 4
        delegate: PaneCornerMask {
            required property int index
            z: 1
            corner: index
            color: Theme.pageBackground
            width: Math.min(pane.cornerRadius, pane.width / 2)
            height: Math.min(pane.cornerRadius, pane.height / 2)
            x: index === 1 || index === 3 ? pane.width - width : 0
            y: index >= 2 ? pane.height - height : 0
        }
    }
}
