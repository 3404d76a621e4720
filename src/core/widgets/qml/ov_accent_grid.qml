import QtQuick
import QtQuick.Templates as T
import Orvanta.Widgets

// The editor of one bar's accents: a row per beat with the beat number and an H / N / L / M choice.
// Choosing another level calls `changeAction(beatIndex, level)`; choosing the selected one does
// nothing. The grid shows `accents` as given until its owner rebuilds it.
Column {
    id: root

    property var accents: []
    property var changeAction: null

    spacing: 8

    Repeater {
        model: root.accents ? root.accents.length : 0

        Row {
            id: beatRow

            readonly property int beat: index
            readonly property int selectedLevel: KitMath.levelIndex(root.accents[index])

            objectName: "accentRow" + index
            width: root.width
            height: 36

            OVText {
                objectName: "accentBeatNumber"
                width: 32
                height: parent.height
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: String(index + 1)
                font.family: Theme.fontMono
                font.pixelSize: 16
                font.weight: Font.Medium
                color: Theme.secondaryText
            }

            Item {
                id: segments
                width: parent.width - 32
                height: parent.height

                Repeater {
                    model: 4

                    T.Control {
                        id: segment

                        readonly property int level: index
                        readonly property bool selected: level === beatRow.selectedLevel
                        readonly property bool first: index === 0
                        readonly property bool last: index === 3

                        function activate() {
                            if (!selected && typeof root.changeAction === "function")
                                root.changeAction(beatRow.beat, level)
                        }

                        objectName: "accentSegment" + KitMath.accentLetter(level)
                        x: Math.round(index * segments.width / 4)
                        width: Math.round((index + 1) * segments.width / 4) - x
                        height: segments.height
                        focusPolicy: Qt.StrongFocus

                        Accessible.role: Accessible.RadioButton
                        Accessible.name: KitMath.accentLetter(level)
                        Accessible.checkable: true
                        Accessible.checked: selected
                        Accessible.onPressAction: activate()

                        Keys.onPressed: (event) => {
                            if (event.isAutoRepeat || (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return
                                                       && event.key !== Qt.Key_Enter)) {
                                event.accepted = false
                                return
                            }
                            event.accepted = true
                            activate()
                        }

                        // Square inner corners, rounded outer ones: a rounded box with square patches.
                        background: Item {
                            readonly property color fill: segment.selected ? KitMath.accentColor(segment.level) : Theme.surface
                            Rectangle {
                                objectName: "segmentFill"
                                anchors.fill: parent
                                radius: segment.first || segment.last ? Theme.segmentRadius : 0
                                color: parent.fill
                            }
                            Rectangle {
                                visible: segment.first
                                anchors.right: parent.right
                                width: parent.width / 2
                                height: parent.height
                                color: parent.fill
                            }
                            Rectangle {
                                visible: segment.last
                                anchors.left: parent.left
                                width: parent.width / 2
                                height: parent.height
                                color: parent.fill
                            }
                            Rectangle {
                                visible: !segment.first
                                width: 1
                                height: parent.height
                                color: Theme.border
                            }
                            OVFocusRing {
                                gap: -2
                                radius: 4
                                visible: segment.visualFocus
                            }
                        }
                        contentItem: OVText {
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: KitMath.accentLetter(segment.level)
                            font.family: Theme.fontSans
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            font.letterSpacing: 0.5
                            color: segment.selected ? Theme.text : Theme.mutedText
                        }

                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: segment.activate()
                        }
                    }
                }

                Rectangle {
                    objectName: "segmentsOutline"
                    anchors.fill: parent
                    radius: Theme.segmentRadius
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.border
                }
            }
        }
    }
}
