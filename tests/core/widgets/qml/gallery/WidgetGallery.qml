import QtQuick
import Orvanta.Widgets

// Every control of the kit in its states, on the animated background: the page the screenshot
// tests look at. Test-only.
OVAnimatedBackground {
    id: gallery

    property alias beats: beats
    property alias bpmDisplay: bpmDisplay
    property alias accentGrid: accentGrid
    property alias glassCard: glassCard

    width: 1280
    height: 1000

    Row {
        x: 24
        y: 24
        spacing: 32

        Column {
            width: 380
            spacing: 16

            OVSectionHeader { width: parent.width; icon: Icons.tune; title: "Buttons"; expanded: true; toggleAction: () => {} }
            OVButton { objectName: "galleryPrimary"; label: "Primary"; icon: Icons.play; pressAction: () => {} }
            OVButton { label: "Secondary"; variant: OVButton.Secondary; pressAction: () => {} }
            OVButton { label: "Destructive"; variant: OVButton.Destructive; icon: Icons.trash; pressAction: () => {} }
            Row {
                spacing: 12
                OVButton { label: "Disabled" }
                OVButton { label: "Loading"; isLoading: true; pressAction: () => {} }
                OVButton { label: "Busy"; isLoading: true; variant: OVButton.Destructive; pressAction: () => {} }
            }
            OVButton { label: "Full width"; fullWidth: true; variant: OVButton.Secondary; pressAction: () => {} }
            Row {
                spacing: 16
                OVToggle { objectName: "galleryToggleOn"; value: true }
                OVToggle { value: false }
                OVIconButton { icon: Icons.refresh; tooltip: "Refresh"; pressAction: () => {} }
                OVIconButton { icon: Icons.moreVert; tooltip: "More" }
            }
            OVSectionHeader { width: parent.width; icon: Icons.libraryMusic; title: "Lists"; toggleAction: () => {} }
            OVListTile { width: parent.width; title: "Selected song"; subtitle: "120 BPM · 4/4"; selected: true; tapAction: () => {} }
            OVListTile {
                width: parent.width
                title: "A very long title that does not fit on one line of the list tile at all"
                subtitle: "<b>markup stays literal</b>"
                tapAction: () => {}
                trailing: Component { OVIconButton { icon: Icons.moreVert; tooltip: "Song actions"; pressAction: () => {} } }
            }
            OVSectionHeader { width: parent.width; icon: Icons.info; title: "Plain header" }
            OVEmptyState {
                width: parent.width
                height: 260
                icon: Icons.musicNote
                title: "No songs yet"
                message: "Create your first song to get started."
                actionLabel: "New Song"
                action: () => {}
            }
        }

        Column {
            width: 380
            spacing: 16

            OVDropdownCard { width: parent.width; label: "Click Sound"; value: "Tock"; options: ["Tock", "Blip"] }
            OVStepper { width: parent.width; label: "BPM Step Size"; value: 5; incrementAction: () => {} }
            OVSlider { width: parent.width; min: 20; max: 320; divisions: 300; value: 120; changeAction: () => {} }
            OVSlider { width: parent.width; min: 0; max: 100; value: 40 }
            OVTextField { width: parent.width; label: "Song name"; hint: "Untitled"; controller: OVTextController { text: "Encore" } }
            OVTextField { width: parent.width; hint: "Minutes"; keyboardType: "number"; errorText: "Enter a number" }
            OVCard {
                width: parent.width
                OVText { text: "Solid card"; textStyle: Theme.titleMedium }
            }
            OVCard {
                id: glassCard
                objectName: "galleryGlassCard"
                width: parent.width
                glass: true
                backdrop: gallery.backdropLayer
                Column {
                    spacing: 8
                    OVBpmDisplay { id: bpmDisplay; bpm: 128 }
                }
            }
            OVDialogShape {
                width: parent.width
                height: 80
                OVText { x: 24; y: 24; text: "Dialog shape"; textStyle: Theme.headlineMedium }
            }
        }

        Column {
            width: 380
            spacing: 16

            OVBeatIndicator { id: beats; objectName: "galleryBeats"; width: parent.width; beatCount: 9 }
            OVAccentGrid { id: accentGrid; width: parent.width; accents: [OVAccent.High, OVAccent.Normal, OVAccent.Low, OVAccent.Mute] }
            OVLoopExpandedAccentGrid {
                width: parent.width
                song: ({ endBar: 5, beatsPerBar: 4, loops: [{ startBar: 2, endBar: 3, repeatCount: 1 }],
                         beatPatterns: [{ barIndex: 1, accents: [0, 2, 2, 2] }, { barIndex: 3, accents: [0, 0, 1, 3], repeatPass: 2 }] })
            }
            Item { width: 1; height: 8 }
            OVNavBar {
                width: parent.width
                currentIndex: 1
                destinations: [{ icon: Icons.speed, label: "Metronome" }, { icon: Icons.libraryMusic, label: "Songs" },
                               { icon: Icons.queueMusic, label: "Setlists" }, { icon: Icons.settings, label: "Settings" }]
                selectAction: () => {}
            }
        }
    }

    OVLiveAccessBar { openAction: () => {} }
}
