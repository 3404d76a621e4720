import QtQuick
import QtTest
import Orvanta.App
import Orvanta.Shell
import Orvanta.Testing

// The root when the audio engine cannot start: after the splash the failure page alone, with the
// error's text and no way into the application (no rail, no navigation bar, no shell).
Item {
    id: scene
    width: 1280
    height: 800

    Component {
        id: rootComponent
        OrvantaApp { anchors.fill: parent }
    }

    OrvantaTestCase {
        name: "AppAudioFailure"
        when: windowShown

        function initTestCase() {
            Fakes.engine.fail("initialize", "No audio device <b>here</b>.")
        }

        function test_failurePageAloneAfterTheSplash() {
            const app = createTemporaryObject(rootComponent, scene)
            tryVerify(() => App.root.audioInit.failed)
            verify(!App.root.showsApplication)
            // The splash runs from its first frame and waits for the failure page to be built.
            const splashScreen = findChild(app, "splashScreen")
            tryVerify(() => splashScreen.sequence.started && splashScreen.ready)
            Fakes.advance(3000)
            const splash = findChild(app, "splashContent")
            tryCompare(splash, "opacity", 1)
            const page = findChild(app, "audioFailurePage")
            verify(page && page.visible)
            compare(findChild(page, "audioFailureError").text, App.root.audioInit.errorText)
            verify(App.root.audioInit.errorText.indexOf("<b>here</b>") >= 0)
            compare(findChild(app, "desktopRail"), null)
            compare(findChild(app, "mobileNavBar"), null)
            compare(findChild(app, "desktopShell"), null)
            compare(findChild(app, "mobileShell"), null)
        }
    }
}
