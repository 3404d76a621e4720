import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets
import Orvanta.Metronome

// The practice metronome: tempo, then the collapsible rhythm, interval and preset sections, over the
// animated background. Every action is one controller call; the page keeps only its expansion flags.
// On the mobile variant the live access bar floats over the list and opens the live view.
Item {
    id: page

    property bool standalone: true
    property bool mobile: false
    required property var controller
    property var presets: null
    // Sets the metronome live context and goes to its live route (mobile only); may return a Promise.
    property var openLive: null

    property bool rhythmExpanded: true
    property bool intervalExpanded: false
    property bool presetsExpanded: false

    readonly property var screen: controller.state

    objectName: "metronomePage"

    MetronomeScreenViewModel {
        id: pageModel
        controller: page.controller
        presets: page.presets
    }

    OVAnimatedBackground {
        id: background
        anchors.fill: parent
    }

    OVText {
        id: title
        objectName: "appBarTitle"
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 24; topMargin: 16 }
        height: 40
        text: "Metronome"
        textStyle: Theme.headlineMedium
        verticalAlignment: Text.AlignVCenter
    }

    Flickable {
        id: list
        objectName: "metronomeList"
        anchors { left: parent.left; right: parent.right; top: title.bottom; bottom: parent.bottom; topMargin: 8 }
        contentHeight: column.implicitHeight + 48 + (page.mobile ? 104 : 0)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(24, (list.width - width) / 2)
            y: 16
            width: Math.min(list.width - 48, 720)
            spacing: 16

            TempoSection {
                objectName: "tempo-section"
                Layout.fillWidth: true
                screen: page.screen
                controller: page.controller
                viewModel: pageModel
                backdrop: background.backdropLayer
            }

            OVSectionHeader {
                objectName: "rhythm-header"
                Layout.fillWidth: true
                icon: Icons.musicNote
                title: "Time & Rhythm"
                expanded: page.rhythmExpanded
                toggleAction: () => page.rhythmExpanded = !page.rhythmExpanded
            }
            RhythmSection {
                visible: page.rhythmExpanded
                Layout.fillWidth: true
                screen: page.screen
                controller: page.controller
                viewModel: pageModel
            }

            OVSectionHeader {
                objectName: "interval-header"
                Layout.fillWidth: true
                icon: Icons.replay
                title: "Interval Mode"
                expanded: page.intervalExpanded
                toggleAction: () => page.intervalExpanded = !page.intervalExpanded
            }
            Loader {
                objectName: "interval-section"
                active: page.intervalExpanded
                visible: active
                Layout.fillWidth: true
                sourceComponent: IntervalSection {
                    screen: page.screen
                    controller: page.controller
                    viewModel: pageModel
                }
            }

            OVSectionHeader {
                objectName: "presets-header"
                Layout.fillWidth: true
                icon: Icons.bookmark
                title: "Presets"
                expanded: page.presetsExpanded
                toggleAction: () => page.presetsExpanded = !page.presetsExpanded
            }
            Loader {
                objectName: "presets-section"
                active: page.presetsExpanded
                visible: active
                Layout.fillWidth: true
                sourceComponent: PresetsSection {
                    screen: page.screen
                    viewModel: pageModel
                    presets: page.presets
                }
            }
        }
    }

    Loader {
        objectName: "live-access-bar"
        active: page.mobile
        anchors.fill: parent
        sourceComponent: Item {
            OVLiveAccessBar {
                objectName: "metronome-live-access"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                openAction: page.openLive
            }
        }
    }
}
