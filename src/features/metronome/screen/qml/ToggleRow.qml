import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets

// A title over its subtitle on the left, a toggle on the right.
RowLayout {
    id: root

    property string title
    property string subtitle
    property bool value: false
    property var changeAction: null
    property string toggleName: ""

    spacing: 16

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        OVText {
            Layout.fillWidth: true
            text: root.title
            textStyle: Theme.titleMedium
        }
        OVText {
            objectName: root.toggleName + "-subtitle"
            Layout.fillWidth: true
            text: root.subtitle
            textStyle: Theme.bodyMedium
            color: Theme.secondaryText
            wrapMode: Text.WordWrap
        }
    }
    OVToggle {
        objectName: root.toggleName
        value: root.value
        changeAction: root.changeAction
    }
}
