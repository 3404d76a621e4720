import QtQuick
import QtQuick.Templates as T
import QtTest
import Orvanta.App
import Orvanta.Testing
import Orvanta.Widgets
import Orvanta.Settings
import Orvanta.SettingsTesting

// The update dialog on its own and as the start-up check shows it over the application.
Rectangle {
    id: scene
    color: Theme.surface  // the settings card's fill
    width: 1280
    height: 800

    readonly property bool mobile: Fakes.variant === "mobile"

    Component {
        id: dialogComponent
        DesktopUpdateDialog {}
    }

    OrvantaTestCase {
        id: testCase
        name: "DesktopUpdateDialog"

        property var outcome: null

        function open(version, notes, url) {
            const model = App.entry("settingsSectionFactoryProvider").updateDialog(scene, version, notes, url)
            outcome = null
            OVDialogs.show(scene, dialogComponent, { model: model }).then(result => testCase.outcome = { result: result })
            let dialog = null
            tryVerify(() => (dialog = findChild(scene, "desktopUpdateDialog")) !== null && dialog.opened)
            return dialog
        }
        function item(parent, name) {
            const found = findChild(parent, name)
            verify(found, name)
            return found
        }
        function closedAfter(dialog) {
            tryVerify(() => testCase.outcome !== null)
            compare(testCase.outcome.result, undefined)
        }

        function test_showsTheReleaseAndClosesOnlyWhenAsked() {
            const notes = "Faster start.\n<b>Bold?</b> <img src=\"https://example.invalid/x.png\">"
            const dialog = open("2.0.0", notes, "https://example.invalid/orvanta-2.0.0.exe")
            compare(dialog.width, 480)
            verify(dialog.modal)
            compare(item(dialog, "updateIcon").text, Icons.systemUpdate)
            compare(item(dialog, "updateTitle").text, "Update Available")
            compare(item(dialog, "updateCloseIcon").tooltip, "Close")
            compare(item(dialog, "versionBadgeText").text, "v2.0.0")
            verify(Qt.colorEqual(item(dialog, "versionBadgeText").color, Theme.accent))
            // Notes are literal text: no markup, no image fetched.
            const shown = item(dialog, "releaseNotes")
            compare(shown.text, notes)
            compare(shown.textFormat, Text.PlainText)
            compare(item(dialog, "releaseNotesBox").height, 200)
            const close = item(dialog, "updateCloseButton")
            const download = item(dialog, "updateDownloadButton")
            compare(close.label, "Close")
            compare(close.variant, OVButton.Secondary)
            compare(download.label, "Download")
            compare(download.icon, Icons.download)
            compare(download.variant, OVButton.Primary)
            compare(close.width, download.width)
            if (SettingsFakes.screenshotDir !== "")
                grabImage(T.Overlay.overlay.parent).save(SettingsFakes.screenshotDir + "/update_dialog.png")

            mouseClick(scene, 8, 8)  // outside: stays
            wait(50)
            verify(dialog.opened)
            keyClick(Qt.Key_Escape)
            closedAfter(dialog)
        }

        function test_longNotesScrollAndTheButtonsStayVisible() {
            let notes = ""
            for (let i = 0; i < 80; ++i)
                notes += "Line " + i + " of the release notes.\n"
            const dialog = open("v3.1.0", notes, "https://example.invalid/o.exe")
            compare(item(dialog, "versionBadgeText").text, "v3.1.0")  // never "vv3.1.0"
            const scroll = item(dialog, "releaseNotesScroll")
            verify(scroll.contentHeight > scroll.height)
            const download = item(dialog, "updateDownloadButton")
            const bottom = download.mapToItem(dialog.contentItem, 0, download.height).y
            verify(bottom <= dialog.contentItem.height + 1, "buttons inside the dialog")
            verify(dialog.height < scene.height)
            mouseClick(item(dialog, "updateCloseIcon"))
            closedAfter(dialog)
        }

        function test_downloadOpensHttpsAddressesOnly_data() {
            return [
                { tag: "https", url: "https://example.invalid/orvanta-2.0.0.exe", answer: true, opened: 1, closes: true },
                { tag: "no opener", url: "https://example.invalid/orvanta-2.0.0.exe", answer: false, opened: 1, closes: true },
                { tag: "javascript", url: "javascript:alert(1)", answer: true, opened: 0, closes: false },
                { tag: "file", url: "file:///etc/passwd", answer: true, opened: 0, closes: false },
                { tag: "http", url: "http://example.invalid/o.exe", answer: true, opened: 0, closes: false },
                { tag: "spaces", url: "https://example.invalid/o ther.exe", answer: true, opened: 0, closes: false }
            ]
        }
        function test_downloadOpensHttpsAddressesOnly(data) {
            const before = SettingsFakes.urls.opened.length
            SettingsFakes.urls.setAnswer(data.answer)
            const dialog = open("2.0.0", "n", data.url)
            mouseClick(item(dialog, "updateDownloadButton"))
            if (data.closes) {
                closedAfter(dialog)
            } else {
                wait(50)
                verify(dialog.opened)
                mouseClick(item(dialog, "updateCloseButton"))
                closedAfter(dialog)
            }
            compare(SettingsFakes.urls.opened.length - before, data.opened)
            SettingsFakes.urls.setAnswer(true)
        }

        function test_theStartUpCheckShowsTheDialogHalfASecondAfterItsAnswer() {
            if (mobile) skip("the mobile variant runs no update check")
            SettingsFakes.setAppInfo("1.2.3", 45, "", SettingsFakes.serveManifest(200, JSON.stringify({
                version: "2.0.0", release_notes: "Start-up notes.",
                platforms: { windows: { download_url: "https://example.invalid/o.exe" } } })))
            SettingsFakes.attachUpdateDialogHost()
            App.root.firstFrameShown()
            tryCompare(SettingsFakes, "manifestRequests", 1)
            wait(100)
            compare(findChild(scene, "desktopUpdateDialog"), null)
            Fakes.advance(499)
            compare(findChild(scene, "desktopUpdateDialog"), null)
            Fakes.advance(1)
            let dialog = null
            tryVerify(() => (dialog = findChild(scene, "desktopUpdateDialog")) !== null && dialog.opened)
            compare(item(dialog, "releaseNotes").text, "Start-up notes.")
            mouseClick(item(dialog, "updateCloseButton"))
            tryVerify(() => findChild(scene, "desktopUpdateDialog") === null)
            // Once per process.
            App.root.firstFrameShown()
            wait(100)
            compare(SettingsFakes.manifestRequests, 1)
        }
    }
}
