import QtQuick
import QtTest
import Orvanta.App
import Orvanta.Shell
import Orvanta.Testing

// The route's live page over the registry's controller: it follows the live view context and keeps
// the router from popping while it may not close.
OrvantaTestCase {
    id: testCase
    name: "LiveRoute"
    width: 1280
    height: 800

    function test_routePageRefusesPopsWhileItMayNotClose() {
        Fakes.engine.delay("initialize", 1000)
        Fakes.engine.fail("initialize", "No audio device.")
        const page = createTemporaryObject(RouteScreens.liveScreen, testCase.parent, { width: 1280, height: 800 })
        verify(page)
        compare(page.controller, App.entry("liveScreenControllerProvider"))
        compare(page.contextKind, "metronome")
        compare(Navigation.popAllowed, true)
        page.controller.togglePlayback()
        compare(page.model.playLabel, "Starting...")
        compare(Navigation.popAllowed, false)
        Fakes.advance(1000)  // the start fails: stopped, closable again
        tryCompare(page.model, "playLabel", "Play")
        compare(Navigation.popAllowed, true)
        compare(page.model.errorText, "Audio unavailable. Please check your device audio settings.")
    }
}
