import QtQuick
import QtTest
import Orvanta.Testing
import Orvanta.Widgets

// Under a GL renderer (Xvfb): the standing glow of a primary button, the glow of a toggle that is
// on and the glass card's backdrop blur show on screen.
Item {
    id: scene
    width: 800
    height: 600

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    // Fine black and white stripes behind the glass card: blurred they turn an even grey.
    Item {
        id: stripes
        x: 400
        y: 40
        width: 400
        height: 200
        Rectangle { anchors.fill: parent; color: "black" }
        Repeater {
            model: 100
            Rectangle { x: index * 4; width: 2; height: stripes.height; color: "white" }
        }
    }
    OVCard {
        id: glass
        x: 400
        y: 40
        width: 360
        height: 200
        glass: true
        backdrop: stripes
    }

    OVButton { id: primary; x: 60; y: 60; label: "Play"; pressAction: () => {} }
    OVToggle { id: on; x: 60; y: 200; value: true }
    OVToggle { id: off; x: 200; y: 200; value: false }

    OrvantaTestCase {
        name: "GlGlows"
        when: windowShown

        function pixelAt(image, item, x, y) {
            const p = item.mapToItem(scene, x, y)
            return image.pixel(Math.round(p.x), Math.round(p.y))
        }
        function violet(c) { return c.b - c.g }

        function test_glowsAndBlurShowUnderGl() {
            verify(GraphicsInfo.api !== GraphicsInfo.Software, "runs on a GL renderer")
            tryVerify(() => glass.blurShown, 2000)
            wait(200)
            const image = grabImage(scene)
            image.save(Fakes.screenshotDir + "/gl_glows.png")
            const ground = pixelAt(image, scene, 30, 400)
            // Just below the primary button: the standing glow tints the page violet.
            const underButton = pixelAt(image, primary, primary.width / 2, primary.height + 6)
            verify(violet(underButton) > violet(ground) + 0.03, "standing glow " + underButton + " over " + ground)
            // Beside the toggle that is on, not beside the one that is off.
            const besideOn = pixelAt(image, on, on.width + 3, on.height / 2)
            const besideOff = pixelAt(image, off, off.width + 3, off.height / 2)
            verify(violet(besideOn) > violet(besideOff) + 0.015, "toggle glow " + besideOn + " / " + besideOff)
            // Inside the glass card the stripes are blurred to an even tone.
            let lightest = 0, darkest = 1
            for (let x = 40; x < 80; ++x) {
                const c = pixelAt(image, glass, x, 100)
                lightest = Math.max(lightest, c.r)
                darkest = Math.min(darkest, c.r)
            }
            verify(lightest - darkest < 0.1, "blurred stripes vary by " + (lightest - darkest))
            const outside = pixelAt(image, stripes, 365, 10)
            verify(outside.r > 0.9, "the stripes themselves are sharp outside the card")
        }
    }
}
