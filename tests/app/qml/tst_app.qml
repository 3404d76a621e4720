import QtQuick
import QtTest
import Orvanta.App
import Orvanta.Testing

OrvantaTestCase {
    name: "App"

    function test_variantIsTheHarnesss() {
        compare(App.desktop, Fakes.variant === "desktop")
        compare(App.root.desktop, App.desktop)
    }

    function test_mixerClampsAndPublishes() {
        compare(App.mixer.state.cueVolumePercent, 80)
        App.mixer.setCueVolumePercent(150)
        compare(App.mixer.state.cueVolumePercent, 100)
        App.mixer.setSongVolumePercent(-5)
        compare(App.mixer.state.songVolumePercent, 0)
        compare(App.mixer.cueVolumeFactor(), 1)
    }

    function test_liveViewContextStartsOnTheMetronome() {
        compare(App.liveViewContext.kind, "metronome")
        compare(App.activeEditorSong.present, false)
        verify(!App.liveViewContext.setActiveEditorSong())
        compare(App.entry("liveViewContextProvider"), App.liveViewContext)
    }

    function test_unknownEntryIsAnError() {
        let message = ""
        try {
            App.entry("noSuchProvider")
        } catch (e) {
            message = e.message
        }
        verify(message.indexOf("noSuchProvider") >= 0, message)
    }

    function test_interruptionCountsAnExternalStop() {
        // The root starts the audio start-up on the fake engine and installs the observer.
        tryCompare(App.root.audioInit, "loading", false)
        compare(App.root.showsApplication, true)
        const before = App.externalAudioStopCounter.value
        Fakes.session.interrupt(true)
        compare(App.externalAudioStopCounter.value, before + 1)
        verify(Fakes.engine.calls.indexOf("stop") >= 0)
    }
}
