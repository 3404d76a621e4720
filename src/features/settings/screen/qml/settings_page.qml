import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets
import Orvanta.Settings

// The settings: collapsible Sound, Mixer, Audio Device (desktop only), Data and About sections in a
// scrolling list, all collapsed when the page is made. The page stores nothing: every value comes
// from its owner's state and every change goes to its owner. Standalone (mobile) it brings its own
// animated background and title; on the desktop it is the content of the settings card.
Item {
    id: page

    property bool standalone: false
    required property SettingsScreenController controller
    required property SettingsSectionFactory sections
    required property var mixer
    // The practice metronome's controller, or null.
    property var metronome: null
    // Its ensureInterruptionHandler() runs after every device switch.
    property var root: null
    // A choice of click kit (the controller loads the kit before it switches).
    property var chooseClickSoundSet: index => sections.chooseClickSoundSet(metronome, index)

    readonly property bool desktop: sections.desktop

    property bool soundExpanded: false
    property bool mixerExpanded: false
    property bool audioDeviceExpanded: false
    property bool dataExpanded: false
    property bool aboutExpanded: false

    // The question the controller asks during an import; an unanswered one is answered no when
    // the page goes, so the import never waits for a page that is gone.
    property var _confirmation: null

    objectName: "settingsPage"

    function askImportConfirmation() {
        const question = OVDialogs.show(page, confirmationComponent, {})
        page._confirmation = question
        question.then(answer => {
            if (page._confirmation !== question) return
            page._confirmation = null
            page.controller.answerImportConfirmation(answer === true)
        })
    }

    Connections {
        target: page.controller
        function onImportConfirmationRequested() { page.askImportConfirmation() }
    }
    Component.onDestruction: {
        if (_confirmation !== null) {
            _confirmation = null
            controller.answerImportConfirmation(false)
        }
    }

    Component {
        id: confirmationComponent
        ImportConfirmationDialog {}
    }

    Loader {
        anchors.fill: parent
        active: page.standalone
        sourceComponent: OVAnimatedBackground {}
    }

    OVText {
        id: title
        objectName: "settingsTitle"
        visible: page.standalone
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 24; topMargin: 16 }
        height: visible ? 40 : 0
        text: "Settings"
        textStyle: Theme.headlineMedium
        verticalAlignment: Text.AlignVCenter
    }

    Flickable {
        id: list
        objectName: "settingsList"
        anchors { left: parent.left; right: parent.right; top: title.bottom; bottom: parent.bottom }
        contentHeight: column.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(24, (list.width - width) / 2)
            y: 16
            width: Math.max(0, Math.min(list.width - 48, 720))
            spacing: 8

            OVSectionHeader {
                objectName: "soundHeader"
                Layout.fillWidth: true
                icon: Icons.volumeUp
                title: "Sound"
                expanded: page.soundExpanded
                toggleAction: () => page.soundExpanded = !page.soundExpanded
            }
            Loader {
                objectName: "soundSection"
                Layout.fillWidth: true
                active: page.soundExpanded
                visible: active
                sourceComponent: SoundSection {
                    labels: page.sections.clickSoundSetLabels
                    metronome: page.metronome
                    chooseAction: page.chooseClickSoundSet
                }
            }

            OVSectionHeader {
                objectName: "mixerHeader"
                Layout.fillWidth: true
                icon: Icons.tune
                title: "Mixer"
                expanded: page.mixerExpanded
                toggleAction: () => page.mixerExpanded = !page.mixerExpanded
            }
            Loader {
                objectName: "mixerSection"
                Layout.fillWidth: true
                active: page.mixerExpanded
                visible: active
                sourceComponent: MixerSection {
                    mixer: page.mixer
                    metronome: page.metronome
                }
            }

            // Desktop only; never made on the mobile variant.
            Loader {
                objectName: "audioDeviceGroup"
                Layout.fillWidth: true
                active: page.desktop
                visible: active
                sourceComponent: ColumnLayout {
                    spacing: 8
                    OVSectionHeader {
                        objectName: "audioDeviceHeader"
                        Layout.fillWidth: true
                        icon: Icons.headphones
                        title: "Audio Device"
                        expanded: page.audioDeviceExpanded
                        toggleAction: () => page.audioDeviceExpanded = !page.audioDeviceExpanded
                    }
                    Loader {
                        objectName: "audioDeviceSection"
                        Layout.fillWidth: true
                        active: page.audioDeviceExpanded
                        visible: active
                        sourceComponent: AudioDeviceSection {
                            sections: page.sections
                            root: page.root
                        }
                    }
                }
            }

            OVSectionHeader {
                objectName: "dataHeader"
                Layout.fillWidth: true
                icon: Icons.folderOpen
                title: "Data"
                expanded: page.dataExpanded
                toggleAction: () => page.dataExpanded = !page.dataExpanded
            }
            Loader {
                objectName: "dataSection"
                Layout.fillWidth: true
                active: page.dataExpanded
                visible: active
                sourceComponent: DataSection {
                    controller: page.controller
                }
            }

            OVSectionHeader {
                objectName: "aboutHeader"
                Layout.fillWidth: true
                icon: Icons.infoOutline
                title: "About"
                expanded: page.aboutExpanded
                toggleAction: () => page.aboutExpanded = !page.aboutExpanded
            }
            Loader {
                objectName: "aboutSection"
                Layout.fillWidth: true
                active: page.aboutExpanded
                visible: active
                sourceComponent: AboutSection {
                    sections: page.sections
                }
            }
        }
    }
}
