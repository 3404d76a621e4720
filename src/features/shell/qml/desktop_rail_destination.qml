import QtQuick
import Orvanta.Widgets

// One destination of the rail: the icon on its selection indicator, the label beside it.
Item {
    id: destination
    objectName: "railDestination" + label

    property string icon
    property string label
    property bool selected: false

    signal activated()

    height: 56
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Accessible.selectable: true
    Accessible.selected: selected

    Rectangle {
        objectName: "railIndicator"
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 56
        height: 32
        radius: 16
        color: Theme.accentGlow
        visible: destination.selected
    }
    Rectangle {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 56
        height: 32
        radius: 16
        color: Theme.text
        opacity: hover.hovered && !destination.selected ? 0.06 : 0
    }
    OVIcon {
        x: 12 + (56 - size) / 2
        anchors.verticalCenter: parent.verticalCenter
        text: destination.icon
        size: 24
        color: destination.selected ? Theme.accent : Theme.mutedText
    }
    OVText {
        x: 12 + 56 + 12
        width: parent.width - x - 12
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        text: destination.label
        textStyle: destination.selected ? Theme.labelMedium : Theme.labelSmall
        color: destination.selected ? Theme.secondaryText : Theme.mutedText
    }

    HoverHandler { id: hover }
    TapHandler { onTapped: destination.activated() }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            destination.activated()
            event.accepted = true
        }
    }
}
