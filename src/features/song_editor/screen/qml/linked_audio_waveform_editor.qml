import QtQuick
import Orvanta.Widgets
import Orvanta.SongEditor

// The backing file as a strip under a fixed centre cursor: dragging the strip sideways moves the
// file under the cursor and hands each new offset to `changeAction` (the strip never sets it
// itself). While loading a spinner shows, after a failure the error text; without a waveform the
// strip takes no drags.
Item {
    id: root

    property var waveform: undefined
    property int offsetMillis: 0
    property bool loading: false
    property string errorText: ""
    property var changeAction: null

    implicitWidth: 320
    implicitHeight: 132

    LinkedAudioWaveformItem {
        id: painter
        objectName: "songLinkedAudioWaveformPainter"
        anchors.fill: parent
        waveform: root.waveform
        offsetMillis: root.offsetMillis
        onOffsetDragged: (offset) => {
            if (typeof root.changeAction === "function")
                root.changeAction(offset)
        }
    }

    OVSpinner {
        anchors.centerIn: parent
        visible: root.loading
        color: Theme.accent
    }
    OVText {
        objectName: "songLinkedAudioWaveformError"
        anchors.centerIn: parent
        visible: !root.loading && root.errorText !== ""
        text: root.errorText
        color: Theme.secondaryText
    }

    // The cursor: a faint accent band with a white line on it; it takes no touches.
    Item {
        objectName: "songLinkedAudioWaveformCursor"
        anchors.centerIn: parent
        width: 11
        height: 104
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.accent
            opacity: 0.25
        }
        Rectangle {
            anchors.centerIn: parent
            width: 3
            height: parent.height
            radius: width / 2
            color: "white"
        }
    }

    DragHandler {
        id: drag
        target: null
        enabled: painter.draggable
        xAxis.enabled: true
        yAxis.enabled: false

        property real lastX: 0

        onActiveChanged: {
            if (active) {
                lastX = centroid.position.x
                painter.beginDrag()
            } else {
                painter.endDrag()
            }
        }
        onCentroidChanged: {
            if (!active)
                return
            const x = centroid.position.x
            painter.dragBy(x - lastX)
            lastX = x
        }
    }
}
