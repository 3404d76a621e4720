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
            text: Icons.volumeOff
            size: 64
            color: Theme.error
        }
        OVText {
            objectName: "audioFailureTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Audio Unavailable"
            textStyle: Theme.titleLarge
            color: Theme.text
        }
        OVText {
            objectName: "audioFailureMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Orvanta could not start the audio engine.\nPlease restart the app."
            textStyle: Theme.bodyMedium
            color: Theme.secondaryText
        }
        OVText {
            objectName: "audioFailureError"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.errorText
            textStyle: Theme.bodySmall
            color: Theme.secondaryText
        }
    }
}
