import QtQuick
import QtQuick.Controls
import Orvanta.App
import Orvanta.Shell
import Orvanta.Widgets

// The application's one window. Closing it asks for the shut-down; the window stays until the
// shut-down has answered and ends the process.
ApplicationWindow {
    id: window
    objectName: "orvantaWindow"

    title: "Orvanta"
    width: Math.min(1280, Screen.desktopAvailableWidth)
    height: Math.min(800, Screen.desktopAvailableHeight)
    minimumWidth: 960
    minimumHeight: 600
    color: Theme.splashBackground
    visible: true

    onClosing: close => {
        close.accepted = false
        App.root.shutdown()
    }

    OrvantaApp {
        anchors.fill: parent
    }
}
