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
            textStyle: Theme.titleLarge
            color: Theme.text
        }
        OVButton {
            objectName: "goToMetronomeButton"
            anchors.horizontalCenter: parent.horizontalCenter
            label: "Go to Metronome"
            pressAction: () => Navigation.go("/metronome")
        }
    }
}
