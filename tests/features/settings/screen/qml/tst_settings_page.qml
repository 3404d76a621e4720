import QtQuick
import QtQuick.Templates as T
import QtTest
import Orvanta.App
import Orvanta.Testing
import Orvanta.Widgets
import Orvanta.Settings
import Orvanta.SettingsTesting

// The settings page over the registry on fakes, on both variants: sections, the sound and mixer
// rows, the output device, the backup with its confirmation, and the About section's check.
Rectangle {
    id: scene
    color: Theme.surface  // the settings card's fill
    width: 760
    height: 1600

    readonly property bool mobile: Fakes.variant === "mobile"

    // The practice metronome's controller as the page uses it; stores at most `limit`.
    QtObject {
        id: fakeMetronome
        property int limit: 100
        property var state: ({ clickSoundSetIndex: 0, masterVolumePercent: 80 })
        property var chosenKits: []
        function setMasterVolumePercent(p) {
            state = { clickSoundSetIndex: state.clickSoundSetIndex,
                      masterVolumePercent: Math.max(0, Math.min(limit, p)) }
        }
    }

    Component {
        id: pageComponent
        SettingsPage {
            width: scene.width
            height: scene.height
            standalone: scene.mobile
            controller: App.entry("settingsScreenControllerProvider")
            sections: App.entry("settingsSectionFactoryProvider")
            mixer: App.mixer
            root: App.root
            metronome: fakeMetronome
            chooseClickSoundSet: index => fakeMetronome.chosenKits.push(index)
        }
    }

    OrvantaTestCase {
        id: testCase
        name: "SettingsPage"

        readonly property string newerManifest: JSON.stringify({
            version: "2.0.0", release_notes: "Faster start.",
            platforms: { windows: { download_url: "https://example.invalid/orvanta-2.0.0.exe" } } })

        function page() { return createTemporaryObject(pageComponent, scene) }
        function item(p, name) {
            const found = findChild(p, name)
            verify(found, name)
            return found
        }
        function expand(p, header) {
            mouseClick(item(p, header))
            wait(0)
        }
        function shoot(p, file) {
            if (SettingsFakes.screenshotDir !== "")
                grabImage(p).save(SettingsFakes.screenshotDir + "/" + file)
        }
        function sameColor(actual, argb) {
            return Qt.colorEqual(actual, "#" + argb.toString(16))
        }

        function test_sectionsInOrderAllCollapsed() {
            const p = page()
            const expected = mobile
                ? [["soundHeader", "Sound", Icons.volumeUp], ["mixerHeader", "Mixer", Icons.tune],
                   ["dataHeader", "Data", Icons.folderOpen], ["aboutHeader", "About", Icons.infoOutline]]
                : [["soundHeader", "Sound", Icons.volumeUp], ["mixerHeader", "Mixer", Icons.tune],
                   ["audioDeviceHeader", "Audio Device", Icons.headphones],
                   ["dataHeader", "Data", Icons.folderOpen], ["aboutHeader", "About", Icons.infoOutline]]
            let lastY = -1
            for (const [name, title, icon] of expected) {
                const header = item(p, name)
                verify(header.visible, name)
                compare(header.title, title)
                compare(header.icon, icon)
                compare(header.expanded, false)
                const y = header.mapToItem(p, 0, 0).y
                verify(y > lastY, name + " below the one before")
                lastY = y
            }
            compare(findChild(p, "audioDeviceHeader") !== null, !mobile)
            for (const section of ["soundSection", "mixerSection", "dataSection", "aboutSection"].concat(mobile ? [] : ["audioDeviceSection"]))
                compare(item(p, section).active, false, section)
            // Standalone on the mobile variant: its own title over its own background.
            compare(item(p, "settingsTitle").visible, mobile)
            shoot(p, "settings_collapsed.png")
        }

        function test_clickSoundOffersTheSixKitsInOrder() {
            const p = page()
            expand(p, "soundHeader")
            const card = item(p, "clickSoundCard")
            compare(card.label, "Click Sound")
            compare(card.valueText, "Tock")
            compare(card.options.map(card.labelOf), ["Tock", "Blip", "Drum Kit", "Hype", "Metal Kit", "Mighty Kit"])
            mouseClick(card)
            tryVerify(() => card._sheet !== null && card._sheet.opened)
            const option = findChild(card._sheet.contentItem, "option4")
            verify(option)
            mouseClick(option)
            tryCompare(fakeMetronome.chosenKits, "length", 1)
            compare(fakeMetronome.chosenKits[0], 4)
            // The card shows what the controller holds, not the tap.
            compare(card.valueText, "Tock")
            tryCompare(card, "_sheet", null, 2000)
        }

        function test_fiveVolumeRowsCallTheirSettersWithWholePercents() {
            const p = page()
            expand(p, "mixerHeader")
            const rows = [["masterVolumeRow", "Master Volume", Icons.volumeUp],
                          ["metronomeVolumeRow", "Metronome", Icons.equalizer],
                          ["songVolumeRow", "Song", Icons.libraryMusic],
                          ["cueVolumeRow", "Cue", Icons.notificationsActive],
                          ["transitionVolumeRow", "Transition", Icons.compareArrows]]
            let lastY = -1
            for (const [name, label, icon] of rows) {
                const row = item(p, name)
                compare(item(row, "volumeLabel").text, label)
                compare(item(row, "volumeIcon").text, icon)
                compare(item(row, "volumePercent").text, "80%")
                const slider = item(row, "volumeSlider")
                compare(slider.min, 0)
                compare(slider.max, 100)
                compare(slider.divisions, 100)
                const y = row.mapToItem(p, 0, 0).y
                verify(y > lastY)
                lastY = y
            }
            // Halves round away from zero; the setters clamp.
            const song = item(item(p, "songVolumeRow"), "volumeSlider")
            song.changeAction(42.5)
            compare(App.mixer.state.songVolumePercent, 43)
            song.changeAction(12.4)
            compare(App.mixer.state.songVolumePercent, 12)
            compare(item(item(p, "songVolumeRow"), "volumePercent").text, "12%")

            // A drag calls the setter on every move; the text shows what was stored.
            const cue = item(item(p, "cueVolumeRow"), "volumeSlider")
            const control = item(cue, "sliderControl")
            // Moved by hand, level: mouseDrag's first step also goes down by the drag threshold,
            // which lets the page's vertical flick take the drag over from the slider.
            const from = control.leftPadding + 2, at = control.height / 2
            mousePress(control, from, at)
            for (let step = 1; step <= 4; ++step)
                mouseMove(control, from + control.availableWidth * 0.25 * step / 4, at)
            mouseRelease(control, from + control.availableWidth * 0.25, at)
            const stored = App.mixer.state.cueVolumePercent
            verify(stored >= 20 && stored <= 32, "dragged to about a quarter: " + stored)
            verify(Number.isInteger(stored))
            compare(item(item(p, "cueVolumeRow"), "volumePercent").text, stored + "%")

            fakeMetronome.limit = 50
            const master = item(item(p, "masterVolumeRow"), "volumeSlider")
            master.changeAction(90)
            compare(item(item(p, "masterVolumeRow"), "volumePercent").text, "50%")
            compare(master.value, 50)
            fakeMetronome.limit = 100
            shoot(p, "settings_mixer.png")
        }

        function test_outputDeviceSpinnerListAndUnpluggedDevice() {
            if (mobile) skip("desktop only")
            Fakes.devices.setDeviceNames(["USB Interface", "HDMI"])
            Fakes.devices.holdListing(true)
            const p = page()
            expand(p, "audioDeviceHeader")
            const section = item(p, "audioDeviceSection").item
            verify(item(section, "deviceSpinner").visible)
            Fakes.devices.releaseListing()
            tryCompare(item(section, "deviceSpinner"), "visible", false)
            const card = item(section, "outputDeviceCard")
            compare(card.label, "Output Device")
            compare(card.valueText, "System Default")
            compare(card.options.map(card.labelOf), ["System Default", "USB Interface", "HDMI"])
            compare(item(section, "refreshDevicesButton").tooltip, "Refresh devices")

            card.changeAction(2)
            tryCompare(card, "valueText", "HDMI")
            compare(Fakes.devices.selections, ["2"])

            // HDMI unplugged: the refreshed list no longer has it, the card shows the default.
            Fakes.devices.setDeviceNames(["USB Interface"])
            mouseClick(item(section, "refreshDevicesButton"))
            verify(item(section, "deviceSpinner").visible)
            Fakes.devices.releaseListing()
            tryCompare(item(section, "deviceSpinner"), "visible", false)
            compare(card.valueText, "System Default")
            Fakes.devices.holdListing(false)
            shoot(p, "settings_audio_device.png")
        }

        function test_exportShowsBusyThenTheSuccessMessage() {
            const p = page()
            expand(p, "dataHeader")
            const section = item(p, "dataSection").item
            compare(item(section, "dataNote").text,
                    "Backups contain songs, setlists, and settings. Audio files are not included and must be re-linked after import.")
            Fakes.fileDialogs.queueSave(Fakes.folder + "/Orvanta-Backup.json")
            const exportButton = item(section, "exportBackupButton")
            compare(exportButton.label, "Export Backup")
            compare(exportButton.icon, Icons.upload)
            compare(exportButton.variant, OVButton.Secondary)
            mouseClick(exportButton)
            compare(exportButton.isLoading, true)
            compare(item(section, "importBackupButton").interactive, true)  // the other one stays free
            tryCompare(exportButton, "isLoading", false)
            const success = item(section, "dataSuccess")
            compare(success.text, "Backup exported successfully.")
            verify(success.visible)
            verify(sameColor(success.color, 0xFF4ADE80))
            compare(item(section, "dataError").visible, false)
            compare(Fakes.fileDialogs.lastSaveTitle(), "Save Backup")
        }

        function test_importConfirmationAnswersNoUnlessReplaceIsPressed_data() {
            return [{ tag: "cancel", how: "cancel" }, { tag: "escape", how: "escape" },
                    { tag: "outside tap", how: "outside" }]
        }
        function test_importConfirmationAnswersNoUnlessReplaceIsPressed(data) {
            const p = page()
            expand(p, "dataHeader")
            const section = item(p, "dataSection").item
            const path = SettingsFakes.writeFile(Fakes.folder + "/backup.json", "{}")
            Fakes.fileDialogs.queueOpen(path, "backup.json")
            const importButton = item(section, "importBackupButton")
            compare(importButton.label, "Import Backup")
            compare(importButton.icon, Icons.download)
            mouseClick(importButton)
            compare(importButton.isLoading, true)
            let dialog = null
            tryVerify(() => (dialog = findChild(scene, "importConfirmationDialog")) !== null && dialog.opened)
            compare(dialog.title, "Import Backup")
            compare(item(dialog, "importConfirmationText").text,
                    "This will replace all your songs, setlists, and presets with the data from the backup file. This cannot be undone.")
            compare(item(dialog, "importCancelButton").variant, OVButton.Secondary)
            compare(item(dialog, "importReplaceButton").label, "Replace All Data")
            compare(item(dialog, "importReplaceButton").variant, OVButton.Destructive)
            if (data.how === "cancel") {
                shoot(T.Overlay.overlay.parent, "settings_import_confirmation.png")
                mouseClick(item(dialog, "importCancelButton"))
            } else if (data.how === "escape") {
                keyClick(Qt.Key_Escape)
            } else {
                mouseClick(p, 4, 4)
            }
            tryCompare(importButton, "isLoading", false)
            compare(item(section, "dataError").visible, false)
            compare(item(section, "dataSuccess").visible, false)
        }

        function test_importOfABadFileShowsTheRestorersError() {
            const p = page()
            expand(p, "dataHeader")
            const section = item(p, "dataSection").item
            const path = SettingsFakes.writeFile(Fakes.folder + "/not-json.json", "this is not JSON")
            Fakes.fileDialogs.queueOpen(path, "not-json.json")
            mouseClick(item(section, "importBackupButton"))
            let dialog = null
            tryVerify(() => (dialog = findChild(scene, "importConfirmationDialog")) !== null && dialog.opened)
            mouseClick(item(dialog, "importReplaceButton"))
            const error = item(section, "dataError")
            tryCompare(error, "visible", true)
            verify(error.text.startsWith("Import failed: Backup is not valid JSON"), error.text)
            verify(sameColor(error.color, 0xFFF87171))

            // Invalid UTF-8 reaches the restorer unchanged.
            Fakes.fileDialogs.queueOpen(SettingsFakes.writeFile(Fakes.folder + "/latin1.json", "7b2261223a22ff227d", true),
                                        "latin1.json")
            mouseClick(item(section, "importBackupButton"))
            tryVerify(() => (dialog = findChild(scene, "importConfirmationDialog")) !== null && dialog.opened)
            mouseClick(item(dialog, "importReplaceButton"))
            tryCompare(error, "text", "Import failed: Backup is not valid UTF-8 text.")
            shoot(p, "settings_data_error.png")
        }

        function test_aboutShowsTheVersionAndTheUpdateCheckOutcomes() {
            SettingsFakes.setAppInfo("1.2.3", 45, "https://example.invalid/home",
                                     SettingsFakes.serveManifest(200, newerManifest))
            const p = page()
            mouseClick(item(p, "aboutHeader"))  // the version comes on a later turn
            const section = item(p, "aboutSection").item
            compare(item(section, "versionText").text, "Version Loading...")
            tryCompare(item(section, "versionText"), "text", "Version 1.2.3 (45)")
            compare(item(section, "productName").text, "Orvanta")
            compare(item(section, "homePageLink").text, "https://example.invalid/home")
            verify(item(section, "homePageLink").font.underline)
            mouseClick(item(section, "productRow"))
            mouseClick(item(section, "homePageLink"))
            tryCompare(SettingsFakes.urls.opened, "length", 2)
            compare(SettingsFakes.urls.opened[0], "https://example.invalid/home")

            const row = item(section, "updateCheckRow")
            compare(row.visible, !mobile)
            if (mobile)
                return
            const button = item(row, "checkForUpdatesButton")
            compare(item(row, "checkLabel").text, "Check for Updates")
            SettingsFakes.holdManifest(true)
            mouseClick(button)
            compare(item(row, "checkLabel").text, "Checking...")
            verify(item(row, "checkSpinner").visible)
            compare(button.interactive, false)  // no second check while one runs
            mouseClick(button)
            SettingsFakes.releaseManifest()
            const result = item(row, "updateResult")
            tryCompare(result, "text", "Update available: v2.0.0")
            compare(SettingsFakes.manifestRequests, 1)
            verify(sameColor(result.color, 0xFF4ADE80))
            verify(result.font.underline)
            shoot(p, "settings_about_update.png")
            mouseClick(result)
            tryCompare(SettingsFakes.urls.opened, "length", 3)
            compare(SettingsFakes.urls.opened[2], "https://example.invalid/orvanta-2.0.0.exe")

            SettingsFakes.serveManifest(200, JSON.stringify({ version: "1.2.3", release_notes: "", platforms: {} }))
            mouseClick(button)
            tryCompare(result, "text", "Orvanta is up to date.")
            verify(!result.font.underline)
            verify(Qt.colorEqual(result.color, Theme.secondaryText))
        }

        function test_failedRequestsLookUpToDateAndWrongTypesShowNothing() {
            if (mobile) skip("desktop only")
            SettingsFakes.setAppInfo("1.2.3", 45, "", SettingsFakes.refusedManifestUrl())
            let p = page()
            expand(p, "aboutHeader")
            let section = item(p, "aboutSection").item
            compare(item(section, "homePageLink").visible, false)  // a build without a home page
            const row = item(section, "updateCheckRow")
            mouseClick(item(row, "checkForUpdatesButton"))
            tryCompare(item(row, "updateResult"), "text", "Orvanta is up to date.")

            // A manifest of the wrong types goes to the handler of unhandled errors; no text shows.
            SettingsFakes.setAppInfo("1.2.3", 45, "", SettingsFakes.serveManifest(200, '{"version": 2}'))
            p = page()
            expand(p, "aboutHeader")
            section = item(p, "aboutSection").item
            const typed = item(section, "updateCheckRow")
            mouseClick(item(typed, "checkForUpdatesButton"))
            tryCompare(typed, "checking", false)
            compare(item(typed, "updateResult").visible, false)

            // A build without a feed offers no check at all.
            SettingsFakes.setAppInfo("1.2.3", 45, "", "")
            p = page()
            expand(p, "aboutHeader")
            compare(item(item(p, "aboutSection").item, "updateCheckRow").visible, false)
        }

        function test_collapsingTheAboutSectionDuringACheckChangesNothing() {
            if (mobile) skip("desktop only")
            SettingsFakes.setAppInfo("1.2.3", 45, "", SettingsFakes.serveManifest(200, newerManifest))
            const p = page()
            expand(p, "aboutHeader")
            SettingsFakes.holdManifest(true)
            mouseClick(item(item(p, "aboutSection").item, "checkForUpdatesButton"))
            expand(p, "aboutHeader")
            compare(item(p, "aboutSection").active, false)
            SettingsFakes.releaseManifest()
            wait(50)
            expand(p, "aboutHeader")
            const row = item(item(p, "aboutSection").item, "updateCheckRow")
            compare(row.checking, false)
            compare(item(row, "updateResult").visible, false)  // the result lived only with the section
        }
    }
}
