import QtQuick
import QtTest
import Orvanta.App
import Orvanta.Testing

// A file of its own: the engine is told to fail before anything reads the root.
OrvantaTestCase {
    name: "AudioFailure"

    function initTestCase() {
        Fakes.engine.fail("initialize", "No audio device.")
    }

    function test_failedStartUpShowsTheFailureInsteadOfTheApplication() {
        tryCompare(App.root.audioInit, "failed", true)
        compare(App.root.audioInit.errorText, "No audio device.")
        compare(App.root.audioInit.status, AudioInit.Failed)
        compare(App.root.showsApplication, false)
        verify(Fakes.engine.count("dispose") === 1)
    }
}
