import QtQuick
import QtTest
import Orvanta.Shell
import Orvanta.Testing

// The splash on virtual time: its content is built at once but takes no click before the
// cross-fade starts; after the cross-fade the splash's picture is gone.
// The scene is the root: a TestCase at the root would receive no pointer events.
Item {
    id: scene
    width: 800
    height: 600

    OrvantaTestCase {
        id: testCase
        name: "Splash"
        when: windowShown

        property int clicks: 0

        Component {
            id: splashWithContent
            OVSplashScreen {
                width: 800
                height: 600
                MouseArea {
                    objectName: "content"
                    anchors.fill: parent
                    onClicked: testCase.clicks += 1
                }
            }
        }

        function test_noClickReachesTheContentBeforeTheCrossFade() {
            clicks = 0
            const splash = createTemporaryObject(splashWithContent, scene, { ready: true })
            verify(findChild(splash, "content"))
            mouseClick(splash, 400, 300)
            tryVerify(() => splash.sequence.started)  // from the splash's first frame
            let elapsed = 0
            for (const at of [0, 300, 1500, 2599]) {
                Fakes.advance(at - elapsed)
                elapsed = at
                splash.sequence.tick()
                mouseClick(splash, 400, 300)
                keyClick(Qt.Key_Space)
            }
            compare(clicks, 0)
            Fakes.advance(2600 - elapsed)
            splash.sequence.tick()
            compare(splash.sequence.phase, "crossFading")
            mouseClick(splash, 400, 300)
            compare(clicks, 1)
            Fakes.advance(400)
            compare(splash.sequence.phase, "revealed")
            tryVerify(() => findChild(splash, "splashArt").item === null)
            mouseClick(splash, 400, 300)
            compare(clicks, 2)
        }

        function test_notReadyKeepsPulsing() {
            const splash = createTemporaryObject(splashWithContent, scene, { ready: false })
            tryVerify(() => splash.sequence.started)
            Fakes.advance(10000)
            compare(splash.sequence.phase, "pulsing")
            verify(findChild(splash, "splashArt").item !== null)
            splash.ready = true
            compare(splash.sequence.phase, "crossFading")
        }
    }
}
