import QtQuick
import Orvanta.Widgets

// A short message at the bottom centre of its parent for `duration` ms ("Save failed: ..."):
// show(text) replaces the current one and starts its time again.
Rectangle {
    id: root

    property int duration: 4000
    property string text: ""

    function show(message) {
        text = message
        visible = true
        hide.restart()
    }

    objectName: "transientMessage"
    visible: false
    z: 100
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 24
    width: Math.min(label.implicitWidth + 48, (parent ? parent.width : 600) - 32)
    height: label.implicitHeight + 28
    radius: 12
    color: Theme.raisedSurface
    border.width: 1
    border.color: Theme.border

    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    OVText {
        id: label
        objectName: "transientText"
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        text: root.text
        textStyle: Theme.bodyMedium
        color: Theme.text
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }

    Timer {
        id: hide
        interval: root.duration
        onTriggered: root.visible = false
    }
}
