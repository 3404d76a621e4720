import QtQuick
import QtQuick.Templates as T
import Orvanta.Widgets

// A flat button of accent text (a dialog's dismissive action).
T.AbstractButton {
    id: button

    property string label
    property var pressAction: null

    implicitWidth: text.implicitWidth + 32
    implicitHeight: 48
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: label

    onClicked: if (typeof pressAction === "function") pressAction()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 24
        color: button.down ? Qt.rgba(1, 1, 1, 0.12) : button.hovered || button.visualFocus ? Qt.rgba(1, 1, 1, 0.06)
                                                                                             : "transparent"
    }
    contentItem: OVText {
        id: text
        text: button.label
        textStyle: Theme.labelLarge
        color: Theme.accent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
