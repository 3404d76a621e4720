import QtQuick
import Orvanta.Shell

// Covers the application while audio starts: the logo fades in and pulses for at least two
// seconds, then the splash cross-fades to its content once `ready` is true. The content is built
// from the start, above the splash at opacity 0, and takes no input before the cross-fade.
Item {
    id: splash

    property bool ready: false
    default property alias content: contentHost.data
    readonly property alias sequence: sequence

    SplashController {
        id: sequence
        ready: splash.ready
    }

    // The sequence runs from the splash's first frame on the screen, so its fade-in is seen whole
    // and the reveal lands 3 s after the splash first shows.
    Connections {
        target: splash.Window.window
        enabled: !sequence.started
        function onFrameSwapped() { sequence.start() }
    }

    FrameAnimation {
        running: sequence.animating
        onTriggered: sequence.tick()
    }

    Loader {
        id: art
        objectName: "splashArt"
        anchors.fill: parent
        active: !sequence.revealed
        sourceComponent: SplashArt {
            opacity: 1 - sequence.crossFade
            logoOpacity: sequence.logoOpacity
            pulseScale: sequence.pulseScale
            glowOpacity: sequence.glowOpacity
            bandDepth: sequence.bandDepth
            cornerSize: sequence.cornerSize
        }
    }

    Item {
        id: contentHost
        objectName: "splashContent"
        anchors.fill: parent
        opacity: sequence.crossFade
        enabled: sequence.childInteractive
    }
}
