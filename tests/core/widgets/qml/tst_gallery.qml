import QtQuick
import QtTest
import Orvanta.Testing
import Orvanta.Widgets
import "gallery"

// The gallery of every control, offscreen: saved as a screenshot, checked by samples.
Item {
    id: scene
    width: 1280
    height: 1000

    WidgetGallery {
        id: gallery
        anchors.fill: parent
    }

    OrvantaTestCase {
        name: "Gallery"
        when: windowShown

        function pixelAt(image, item, x, y) {
            const p = item.mapToItem(scene, x, y)
            return image.pixel(Math.round(p.x), Math.round(p.y))
        }

        function test_galleryScreenshot() {
            gallery.beats.activateBeat(1, OVAccent.High)
            gallery.beats.activateBeat(9, OVAccent.Low)
            gallery.bpmDisplay.pulse()
            const image = grabImage(scene)
            image.save(Fakes.screenshotDir + "/widget_gallery.png")
            const dot = findChild(gallery.beats, "beatDot0")
            const lit = pixelAt(image, dot, dot.width / 2, dot.height / 2)
            // Just lit high: the accent at its centre.
            verify(Math.abs(lit.r - Theme.accent.r) < 0.04 && Math.abs(lit.g - Theme.accent.g) < 0.04
                   && Math.abs(lit.b - Theme.accent.b) < 0.04, "lit dot " + lit)
            const row = findChild(gallery.accentGrid, "accentRow0")
            const high = findChild(row, "accentSegmentH")
            compare(pixelAt(image, high, 6, 4), Theme.accentHigh)
            const normal = findChild(findChild(gallery.accentGrid, "accentRow1"), "accentSegmentN")
            compare(pixelAt(image, normal, 6, 4), Theme.accentNormal)
            const unselected = findChild(row, "accentSegmentL")
            compare(pixelAt(image, unselected, 6, 4), Theme.surface)
            const toggle = findChild(gallery, "galleryToggleOn")
            compare(pixelAt(image, toggle, 10, 14), Theme.accent)
        }
    }
}
