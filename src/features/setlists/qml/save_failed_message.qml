import QtQuick
import Orvanta.Widgets

// A short message at the bottom of its parent for 4 s ("Save failed: <error>"); a new one replaces it.
Rectangle {
    id: toast
    objectName: "transientMessage"

    property string text: ""

    function show(message) {
        text = message
        hideTimer.restart()
    }

    visible: hideTimer.running
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 24
    z: 10
    width: Math.min(label.implicitWidth + 32, (parent ? parent.width : 400) - 32)
    height: label.implicitHeight + 24
    radius: 12
    color: Theme.raisedSurface
    border.width: 1
    border.color: Theme.error

    OVText {
        id: label
        objectName: "transientMessageText"
        anchors.centerIn: parent
        width: parent.width - 32
        wrapMode: Text.Wrap
        text: toast.text
        textStyle: Theme.bodyMedium
    }

    Timer {
        id: hideTimer
        interval: 4000
    }
}
