import QtQuick
import Orvanta.Widgets
import Orvanta.Setlists

// One item of the setlist editor: title and position with the move buttons, the two playback
// toggles, then the item's transition steps. The toggles show the stored values.
Column {
    id: row

    property string setlistId
    property string itemId
    property string songTitle
    property int position: 0
    property int count: 0
    property bool playbackEnabled
    property bool playAttachedAudio
    property var steps: []
    property Item editor: null

    readonly property var controller: SetlistScreens.controller

    spacing: 4
    topPadding: 12
    bottomPadding: 12

    Item {
        width: row.width
        height: Math.max(titles.implicitHeight, 48)
        Column {
            id: titles
            anchors.left: parent.left
            anchors.right: moveButtons.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            OVText {
                objectName: "itemTitle"
                width: parent.width
                text: row.songTitle
                textStyle: Theme.titleMedium
            }
            OVText {
                objectName: "itemPosition"
                text: "Position " + (row.position + 1)
                textStyle: Theme.bodyMedium
                color: Theme.secondaryText
            }
        }
        Row {
            id: moveButtons
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            OVIconButton {
                objectName: "moveItemUp"
                icon: Icons.arrowUpward
                tooltip: "Move up"
                pressAction: row.position > 0 ? () => row.controller.requestMoveItem(row.setlistId, row.itemId, -1) : null
            }
            OVIconButton {
                objectName: "moveItemDown"
                icon: Icons.arrowDownward
                tooltip: "Move down"
                pressAction: row.position < row.count - 1
                             ? () => row.controller.requestMoveItem(row.setlistId, row.itemId, 1) : null
            }
        }
    }
    Item {
        width: row.width
        height: 48
        OVText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Playback enabled"
        }
        OVToggle {
            objectName: "playbackEnabledToggle"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            value: row.playbackEnabled
            changeAction: (next) => row.controller.requestSetPlaybackEnabled(row.setlistId, row.itemId, next)
        }
    }
    Item {
        width: row.width
        height: 48
        OVText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Play attached audio"
        }
        OVToggle {
            objectName: "playAttachedAudioToggle"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            value: row.playAttachedAudio
            changeAction: (next) => row.controller.requestSetPlayAttachedAudio(row.setlistId, row.itemId, next)
        }
    }
    OVDivider {
        width: row.width
    }
    TransitionStepsSection {
        width: row.width
        setlistId: row.setlistId
        itemId: row.itemId
        steps: row.steps
        editor: row.editor
    }
    OVDivider {
        width: row.width
    }
}
