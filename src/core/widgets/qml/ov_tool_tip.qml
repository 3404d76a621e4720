import QtQuick
import QtQuick.Templates as T
import Orvanta.Widgets

// A hover tip: raised surface, radius 8, text 11/500 white, shown after 500 ms. Set `shown`, not
// `visible`. The delay is our own timer rather than the popup's: a list row destroyed under the
// pointer stops running its QML at once, so its tip never tries to open outside any window, where
// the popup's own delay would still fire.
T.ToolTip {
    id: tip

    property bool shown: false

    onShownChanged: if (!shown) close()

    Timer {
        interval: 500
        running: tip.shown
        onTriggered: if (tip.parent && tip.parent.Window.window) tip.open()
    }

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
