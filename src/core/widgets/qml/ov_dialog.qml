import QtQuick
import QtQuick.Templates as T
import Orvanta.Widgets

// A modal dialog in the shared dialog shape, centred over the window: `title` in 20/600 white above
// the content. `finish(result)` closes it with a result; Escape or a tap outside close it without one.
// Opened through OVDialogs.show, which resolves its Promise with the result or undefined.
T.Dialog {
    id: dialog

    property bool _reported: false
    signal finished(bool hasResult, var result)

    function finish(result) {
        if (!_reported) {
            _reported = true
            finished(true, result)
        }
        close()
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    padding: 24
    topPadding: 20
    width: Math.min(560, (parent ? parent.width : 600) - 48)
    implicitHeight: (header && header.visible ? header.implicitHeight : 0) + contentItem.implicitHeight
                    + topPadding + bottomPadding
    height: Math.min(implicitHeight, (parent ? parent.height : 800) - 48)

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.54)
    }

    background: OVDialogShape {}

    header: OVText {
        visible: dialog.title !== ""
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
        text: dialog.title
        textStyle: Theme.headlineMedium
    }

    onClosed: {
        if (!_reported) {
            _reported = true
            finished(false, undefined)
        }
    }
}
