import QtQuick
import QtQuick.Templates as T
import Orvanta.Widgets

// A hover tip: raised surface, radius 8, text 11/500 white, shown after 500 ms.
T.ToolTip {
    id: tip

    delay: 500
    y: -implicitHeight - 4
    x: parent ? (parent.width - implicitWidth) / 2 : 0
    padding: 8
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding

    contentItem: OVText {
        text: tip.text
        textStyle: Theme.labelSmall
        color: Theme.text
    }
    background: Rectangle {
        radius: Theme.tooltipRadius
        color: Theme.raisedSurface
    }
}
