import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets
import Orvanta.Settings

// The five volumes: the practice metronome's master volume and the mixer's four levels.
ColumnLayout {
    id: section

    required property var mixer
    property var metronome: null

    spacing: 16

    VolumeSliderRow {
        objectName: "masterVolumeRow"
        Layout.fillWidth: true
        icon: Icons.volumeUp
        label: "Master Volume"
        percent: section.metronome ? section.metronome.state.masterVolumePercent : 0
        changeAction: section.metronome ? p => section.metronome.setMasterVolumePercent(p) : null
    }
    VolumeSliderRow {
        objectName: "metronomeVolumeRow"
        Layout.fillWidth: true
        icon: Icons.equalizer
        label: "Metronome"
        percent: section.mixer.state.metronomeVolumePercent
        changeAction: p => section.mixer.setMetronomeVolumePercent(p)
    }
    VolumeSliderRow {
        objectName: "songVolumeRow"
        Layout.fillWidth: true
        icon: Icons.libraryMusic
        label: "Song"
        percent: section.mixer.state.songVolumePercent
        changeAction: p => section.mixer.setSongVolumePercent(p)
    }
    VolumeSliderRow {
        objectName: "cueVolumeRow"
        Layout.fillWidth: true
        icon: Icons.notificationsActive
        label: "Cue"
        percent: section.mixer.state.cueVolumePercent
        changeAction: p => section.mixer.setCueVolumePercent(p)
    }
    VolumeSliderRow {
        objectName: "transitionVolumeRow"
        Layout.fillWidth: true
        icon: Icons.compareArrows
        label: "Transition"
        percent: section.mixer.state.transitionVolumePercent
        changeAction: p => section.mixer.setTransitionVolumePercent(p)
    }
}
