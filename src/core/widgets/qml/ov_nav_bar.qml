import QtQuick
import QtQuick.Templates as T
import Orvanta.Widgets

// The mobile bottom navigation: one equal part per destination ({icon, label}); the item at
// `currentIndex` is drawn in the accent with a glowing icon. A tap, or Space / Enter while focused (a
// held key repeats), calls `selectAction` with the item's position.
Rectangle {
    id: root

    property var destinations: []
    property int currentIndex: 0
    property var selectAction: null

    implicitHeight: Theme.navBarHeight
    height: Theme.navBarHeight
    color: Theme.pageBackground

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.border
    }

    Row {
        anchors.fill: parent
        anchors.topMargin: 1

        Repeater {
            model: root.destinations.length

            T.Control {
                id: item

                readonly property var destination: root.destinations[index]
                readonly property bool selected: index === root.currentIndex

                function activate() {
                    if (typeof root.selectAction === "function")
                        root.selectAction(index)
                }

                objectName: "navItem" + index
                width: root.width / Math.max(1, root.destinations.length)
                height: parent.height
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true

                Accessible.role: Accessible.Button
                Accessible.name: destination.label
                Accessible.selected: selected
                Accessible.onPressAction: activate()

                Keys.onPressed: (event) => {
                    if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                        return
                    event.accepted = true
                    activate()
                }

                contentItem: Item {
                    Column {
                        anchors.centerIn: parent
                        spacing: 4
                        Item {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 24
                            height: 24
                            OVShadow {
                                objectName: "navGlow"
                                anchors.fill: parent
                                radius: 12
                                visible: item.selected
                                color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.25)
                                blur: 12
                                spread: -4
                            }
                            OVIcon {
                                objectName: "navIcon"
                                anchors.fill: parent
                                text: item.destination.icon
                                color: item.selected ? Theme.accent : Theme.mutedText
                            }
                            Rectangle {
                                objectName: "navFocusRing"
                                anchors.fill: parent
                                anchors.margins: -4
                                radius: 6
                                color: "transparent"
                                border.width: 2
                                border.color: Theme.lightAccent
                                visible: item.activeFocus
                            }
                        }
                        OVText {
                            objectName: "navLabel"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: item.destination.label
                            font.family: Theme.fontSans
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            color: item.selected ? Theme.accent : Theme.mutedText
                        }
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: item.activate()
                }
            }
        }
    }
}
