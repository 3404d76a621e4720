import QtQuick
import Orvanta.Widgets

// Replaces the whole application when audio could not start: it says so, asks for a restart
// and shows the error's own text. It has no way into the application.
Rectangle {
    id: page
    objectName: "audioFailurePage"

    property string errorText

    color: Theme.splashBackground

    Column {
        anchors.centerIn: parent
        width: Math.min(560, page.width)
        spacing: 16

        OVIcon {
            objectName: "audioFailureIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            icon: Icons.volumeOff
            size: 64
            color: Theme.error
        }
        OVText {
            objectName: "audioFailureTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Audio Unavailable"
            font.pixelSize: 20
            font.weight: 600
            color: Theme.text
        }
        OVText {
            objectName: "audioFailureMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Orvanta could not start the audio engine.\nPlease restart the app."
            font.pixelSize: 16
            font.weight: 400
            color: Theme.secondaryText
        }
        OVText {
            objectName: "audioFailureError"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.errorText
            font.pixelSize: 13
            font.weight: 500
            color: Theme.secondaryText
        }
    }
}
