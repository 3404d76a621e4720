import QtQuick
import Orvanta.Widgets

// The events of the current bar in the accent colour, then after a small gap the coming ones in
// muted grey with "Next: "; nothing when both lists are empty. Rows beyond the height are clipped.
Item {
    id: root

    property var currentEvents: []
    property var nextEvents: []

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight
    visible: currentEvents.length > 0 || nextEvents.length > 0
    clip: true

    Column {
        id: column
        width: root.width
        spacing: 4

        Repeater {
            model: root.currentEvents
            LiveEventRow {
                objectName: "currentEvent" + index
                width: column.width
                event: modelData
                color: Theme.accent
            }
        }
        Item {
            width: 1
            height: 8
            visible: root.currentEvents.length > 0 && root.nextEvents.length > 0
        }
        Repeater {
            model: root.nextEvents
            LiveEventRow {
                objectName: "nextEvent" + index
                width: column.width
                event: modelData
                color: Theme.mutedText
                prefix: "Next: "
            }
        }
    }
}
