import QtQuick
import Orvanta.Widgets

// Closes the live view; greyed out (and pressing it does nothing) while `allowed` is false. It
// stays hoverable then, so its tip can say why.
OVIconButton {
    property bool allowed: true
    property var closeAction: null

    objectName: "liveExitButton"
    icon: Icons.close
    tooltip: allowed ? "Close live view" : "Stop playback to close live view"
    pressAction: allowed ? closeAction : null
}
