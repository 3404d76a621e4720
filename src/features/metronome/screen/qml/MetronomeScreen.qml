import QtQuick
import Orvanta.App
import Orvanta.Metronome

// The route's page: the metronome page over the registry's controller and preset list. On the
// mobile variant its live access bar sets the metronome live context and calls `goLive` (the route
// table's navigation to "/metronome/live").
MetronomePage {
    id: screen

    property var goLive: null

    controller: App.entry("metronomeScreenControllerProvider")
    presets: App.entry("metronomePresetListProvider")
    openLive: () => {
        App.liveViewContext.setMetronome()
        if (typeof screen.goLive === "function") screen.goLive()
    }
}
