import QtQuick
import QtQuick.Templates as T
import Orvanta.Widgets

// A card showing a caption and the current choice; a tap, or a key-down of Enter or Space while
// focused, opens a sheet of `options` built from the card's current values. Picking any option, the
// current one too, calls `changeAction` with it; dismissing the sheet calls nothing.
T.Control {
    id: root

    property string label
    property var value
    property var options: []
    property var labelOf: (option) => option === undefined || option === null ? "" : String(option)
    property var changeAction: null

    readonly property string valueText: labelOf(value)
    property var _sheet: null

    function sameOption(a, b) {
        return a === b
    }

    function openSheet() {
        if (_sheet)
            return
        const sheet = sheetComponent.createObject(root, {
            options: Array.from(root.options || []),
            value: root.value,
            labelOf: root.labelOf,
            sameOption: root.sameOption
        })
        sheet.finished.connect((hasResult, result) => {
            if (hasResult && typeof root.changeAction === "function")
                root.changeAction(result)
        })
        sheet.closed.connect(() => {
            root._sheet = null
            sheet.destroy()
        })
        _sheet = sheet
        sheet.open()
    }

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    padding: 16
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    scale: press.scale

    Accessible.role: Accessible.Button
    Accessible.name: label + ": " + valueText
    Accessible.onPressAction: openSheet()

    Keys.onPressed: (event) => {
        if (event.isAutoRepeat || (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)) {
            event.accepted = false
            return
        }
        event.accepted = true
        openSheet()
    }

    OVPressFeedback {
        id: press
        down: mouse.pressed && mouse.containsMouse
    }

    background: Item {
        OVHoverGlow {
            objectName: "hoverGlow"
            radius: 16
            shown: root.hovered
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: "transparent"
            border.width: 1
            border.color: Theme.border
        }
        OVFocusRing {
            radius: 20
            visible: root.visualFocus
        }
    }

    contentItem: Item {
        implicitWidth: Math.max(caption.implicitWidth, shown.implicitWidth) + 8 + chevron.width
        implicitHeight: caption.implicitHeight + 4 + shown.implicitHeight

        OVText {
            id: caption
            objectName: "dropdownCaption"
            anchors.left: parent.left
            anchors.right: chevron.left
            anchors.rightMargin: 8
            text: root.label
            textStyle: Theme.labelMedium
        }
        OVText {
            id: shown
            objectName: "dropdownValue"
            anchors.top: caption.bottom
            anchors.topMargin: 4
            anchors.left: parent.left
            anchors.right: chevron.left
            anchors.rightMargin: 8
            text: root.valueText
            textStyle: Theme.bodyLarge
        }
        OVIcon {
            id: chevron
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            size: 20
            text: Icons.expandMore
            color: Theme.mutedText
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.openSheet()
    }

    Component {
        id: sheetComponent
        OVOptionsSheet {}
    }
}
