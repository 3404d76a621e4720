import QtQuick
import Orvanta.Widgets

// The dropdown card's options: a sheet no taller than half the window, its rows as tall as they need
// and scrolling beyond that; the current option in the accent colour with a check mark.
OVBottomSheet {
    id: sheet

    property var options: []
    property var value
    property var labelOf: (option) => String(option)
    property var sameOption: (a, b) => a === b

    objectName: "optionsSheet"
    fill: Theme.raisedSurface
    maximumHeight: (parent && parent.Window.window ? parent.Window.window.height : 800) / 2

    ListView {
        id: list
        objectName: "optionsList"
        width: parent.width
        height: Math.min(contentHeight, sheet.maximumHeight - 20)
        clip: true
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        model: sheet.options.length
        footer: Item { height: 16; width: 1 }

        delegate: Item {
            id: row
            readonly property var option: sheet.options[index]
            readonly property bool current: sheet.sameOption(option, sheet.value)

            objectName: "option" + index
            width: ListView.view.width
            height: rowText.implicitHeight + 32 + (index > 0 ? 1 : 0)

            Accessible.role: Accessible.Button
            Accessible.name: rowText.text
            Accessible.selected: current
            Accessible.onPressAction: sheet.finish(option)

            Rectangle {
                visible: index > 0
                width: parent.width
                height: 1
                color: Theme.border
            }
            OVText {
                id: rowText
                anchors.left: parent.left
                anchors.right: check.left
                anchors.margins: 16
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: index > 0 ? 0.5 : 0
                text: sheet.labelOf(row.option)
                textStyle: Theme.bodyLarge
                color: row.current ? Theme.accent : Theme.text
            }
            OVIcon {
                id: check
                objectName: "optionCheck"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: rowText.verticalCenter
                visible: row.current
                size: 20
                text: Icons.check
                color: Theme.accent
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: sheet.finish(row.option)
            }
        }
    }
}
