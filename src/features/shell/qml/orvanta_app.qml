import QtQuick
import Orvanta.App
import Orvanta.Shell

// The root: the splash over the application (the shell at "/metronome", built at once under
// it), or over the failure page when audio could not start. The router is built once.
Item {
    id: root
    objectName: "orvantaApp"

    readonly property bool audioFailed: !App.root.showsApplication
    property bool firstFrameReported: false

    Component.onCompleted: Navigation.reset(!App.desktop)

    OVSplashScreen {
        id: splash
        anchors.fill: parent
        ready: !App.root.audioInit.loading

        Loader {
            anchors.fill: parent
            sourceComponent: root.audioFailed ? failurePage : application
        }
    }

    Component {
        id: application
        Item {
            ShellHost { anchors.fill: parent }
        }
    }

    Component {
        id: failurePage
        AudioInitFailedPage { errorText: App.root.audioInit.errorText }
    }

    Connections {
        target: root.Window.window
        enabled: !root.firstFrameReported
        function onFrameSwapped() {
            root.firstFrameReported = true
            App.root.firstFrameShown()
        }
    }
}
