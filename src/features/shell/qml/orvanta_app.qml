import QtQuick
import Orvanta.App
import Orvanta.Shell

// The root: the splash over the application (the shell at "/metronome", built under it from the
// splash's first frame on, in steps between frames, so the splash shows at once and keeps its
// pace), or over the failure page when audio could not start. The router is built once.
Item {
    id: root
    objectName: "orvantaApp"

    readonly property bool audioFailed: !App.root.showsApplication
    property bool firstFrameReported: false

    Component.onCompleted: Navigation.reset(!App.desktop)

    OVSplashScreen {
        id: splash
        objectName: "splashScreen"
        anchors.fill: parent
        // Audio has started (or failed) and what the splash reveals is built.
        ready: !App.root.audioInit.loading && content.status === Loader.Ready

        Loader {
            id: content
            objectName: "applicationLoader"
            anchors.fill: parent
            active: root.firstFrameReported
            asynchronous: true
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
