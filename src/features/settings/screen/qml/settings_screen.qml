import QtQuick
import Orvanta.App
import Orvanta.Settings

// The route's page: the settings over the registry's controllers. The practice metronome's
// controller is optional (its entry may be absent): without it the click sound and the master
// volume are shown disabled.
SettingsPage {
    controller: App.entry("settingsScreenControllerProvider")
    sections: App.entry("settingsSectionFactoryProvider")
    mixer: App.mixer
    root: App.root
    metronome: {
        try {
            return App.entry("metronomeScreenControllerProvider")
        } catch (error) {
            return null
        }
    }
}
