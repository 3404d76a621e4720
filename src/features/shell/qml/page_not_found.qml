import QtQuick
import Orvanta.Shell
import Orvanta.Widgets

// Shown for a location that matches no route.
Rectangle {
    objectName: "pageNotFound"
    color: Theme.pageBackground

    Column {
        anchors.centerIn: parent
        spacing: 24
        OVText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Page not found"
            font.pixelSize: 20
            font.weight: 600
            color: Theme.text
        }
        OVButton {
            objectName: "goToMetronomeButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Go to Metronome"
            onClicked: Navigation.go("/metronome")
        }
    }
}
