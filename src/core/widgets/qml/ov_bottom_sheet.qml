import QtQuick
import QtQuick.Templates as T
import Orvanta.Widgets

// The modal bottom sheet every sheet of the kit opens in: rounded top corners, the drag handle, then
// the content. Closing with `finish(result)` reports the result; a tap outside, a drag down or Escape
// close it without one. `finished(hasResult, result)` comes once, as soon as it is known.
T.Drawer {
    id: sheet

    property color fill: Theme.surface
    property real maximumHeight: parent && parent.Window.window ? parent.Window.window.height : 800
    default property alias content: sheetBody.data
    readonly property Item body: sheetBody
    readonly property real naturalHeight: handle.height + sheetBody.childrenRect.height

    property bool _reported: false
    signal finished(bool hasResult, var result)

    function finish(result) {
        if (!_reported) {
            _reported = true
            finished(true, result)
        }
        close()
    }

    // Placed on the window's overlay: a drawer lays itself out in its parent's coordinates, so one
    // opened from an item inside the page would slide in shifted by that item's position.
    parent: T.Overlay.overlay
    edge: Qt.BottomEdge
    modal: true
    dragMargin: 0
    width: parent && parent.Window.window ? parent.Window.window.width : 400
    height: Math.min(naturalHeight, maximumHeight)
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.54)
    }

    enter: Transition {
        NumberAnimation { property: "position"; to: 1; duration: 250; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "position"; to: 0; duration: 200; easing.type: Easing.OutCubic }
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: Theme.sheetRadius
            color: sheet.fill
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.height / 2
            color: sheet.fill
        }
    }

    contentItem: Item {
        OVDragHandle {
            id: handle
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Item {
            id: sheetBody
            anchors.top: handle.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
        }
    }

    onClosed: {
        if (!_reported) {
            _reported = true
            finished(false, undefined)
        }
    }
}
