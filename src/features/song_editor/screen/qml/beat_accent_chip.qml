import QtQuick
import QtQuick.Templates as T
import Orvanta.Widgets

// One beat of the beat-pattern dialog: its label on the raised surface, on the accent when
// `selected`. A tap, or Enter or Space while focused, runs `pressAction`.
T.AbstractButton {
    id: chip

    property string label
    property bool selected: false
    property var pressAction: null

    implicitWidth: text.implicitWidth + 24
    implicitHeight: 36
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    scale: feedback.scale

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: selected

    onClicked: if (typeof pressAction === "function") pressAction()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    OVPressFeedback {
        id: feedback
        down: chip.down
    }

    background: Rectangle {
        radius: Theme.chipRadius
        color: chip.selected ? Theme.accent : Theme.raisedSurface
        OVHoverGlow { shown: chip.hovered && chip.enabled }
        OVFocusRing { visible: chip.visualFocus }
        Behavior on color { ColorAnimation { duration: Theme.stateDuration } }
    }
    contentItem: OVText {
        id: text
        text: chip.label
        textStyle: Theme.labelMedium
        color: chip.selected ? Theme.text : Theme.secondaryText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
