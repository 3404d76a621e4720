import QtQuick
import Orvanta.Widgets

// Stands in for a screen that is not built yet; it takes the properties the real screen takes.
Rectangle {
    id: page
    objectName: "placeholder" + screenName

    property string screenName
    property bool standalone: false
    property string detail

    color: standalone ? Theme.pageBackground : "transparent"

    OVText {
        anchors.centerIn: parent
        width: Math.min(parent.width, 480)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: page.screenName + (page.detail.length > 0 ? "\n" + page.detail : "")
        textStyle: Theme.bodyMedium
        color: Theme.mutedText
    }
}
