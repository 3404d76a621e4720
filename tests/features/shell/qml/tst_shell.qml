import QtQuick
import QtTest
import Orvanta.App
import Orvanta.Shell
import Orvanta.Testing

// The shells over the router: navigation, Play, the desktop pages and the page stacks.
// The scene is the root: a TestCase at the root would receive no pointer events.
Item {
    id: scene
    width: 1280
    height: 800

    OrvantaTestCase {
        id: testCase
        name: "Shell"
        when: windowShown

        readonly property bool mobile: Fakes.variant === "mobile"

        Component {
            id: hostComponent
            ShellHost { width: scene.width; height: scene.height }
        }

        function init() {
            Navigation.reset(mobile)
            App.activeEditorSong.clear()
            App.activeEditorSetlist.clear()
        }

        function host() { return createTemporaryObject(hostComponent, scene) }

        function topScreen(h, branch) {
            const stack = findChild(h, "branchStack" + branch).item
            return stack.topPage ? stack.topPage.screen : null
        }

        function desktopOnly() { if (mobile) skip("desktop shell") }
        function mobileOnly() { if (!mobile) skip("mobile shell") }

        function test_startsAtTheMetronome() {
            const h = host()
            compare(Navigation.location, "/metronome")
            compare(Navigation.currentBranch, 0)
            compare(findChild(h, "branchStack0").item.topPage.descriptor.screen, "MetronomeScreen")
            verify(findChild(h, mobile ? "mobileNavBar" : "desktopRail"))
        }

        function test_noNavigationOnALivePath_data() {
            return [{ tag: "metronome", path: "/metronome/live" }, { tag: "song", path: "/songs/a/live" },
                    { tag: "setlist", path: "/setlists/x/live" }]
        }
        function test_noNavigationOnALivePath(data) {
            const h = host()
            Navigation.go(data.path)
            verify(Navigation.isLive)
            tryVerify(() => findChild(h, "desktopRail") === null)  // a deactivated Loader deletes later
            tryVerify(() => findChild(h, "mobileNavBar") === null)  // a deactivated Loader deletes later
            const content = findChild(h, "shellContent")
            compare(content.x, 0)
            compare(content.width, scene.width)
            Navigation.go(data.path.replace("/live", ""))
            verify(findChild(h, mobile ? "mobileNavBar" : "desktopRail"))
        }

        function test_metronomeLiveAccessBarOpensTheLiveRouteOnMobileOnly() {
            const h = host()
            const bar = findChild(h, "metronome-live-access")
            if (!mobile) {
                compare(bar, null)
                return
            }
            verify(bar)
            mouseClick(bar)
            tryCompare(Navigation, "location", "/metronome/live")
            compare(App.liveViewContext.kind, "metronome")
        }

        function test_eachTabReturnsWhereItWasLeft() {
            const h = host()
            Navigation.go(Navigation.songPath("a"))
            const songsPage = topScreen(h, 1)
            Navigation.goBranch(0)
            compare(Navigation.location, "/metronome")
            Navigation.goBranch(1)
            compare(Navigation.location, "/songs/a")
            compare(topScreen(h, 1), songsPage)  // the same page, with its state
        }

        function test_playOpensTheMetronomeLiveFromMetronomeAndSettings_data() {
            return [{ tag: "metronome", branch: 0 }, { tag: "settings", branch: 3 }]
        }
        function test_playOpensTheMetronomeLiveFromMetronomeAndSettings(data) {
            desktopOnly()
            const h = host()
            Navigation.goBranch(data.branch)
            const play = findChild(h, "railPlayButton")
            verify(play.enabled)
            mouseClick(play)
            compare(Navigation.location, "/metronome/live")
            compare(App.liveViewContext.kind, "metronome")
            tryVerify(() => findChild(h, "desktopRail") === null)  // a deactivated Loader deletes later
        }

        function test_playNeedsAnOpenSongOrSetlist_data() {
            return [{ tag: "songs list", path: "/songs" }, { tag: "song not published", path: "/songs/a" },
                    { tag: "setlists list", path: "/setlists" }, { tag: "setlist not published", path: "/setlists/x" }]
        }
        function test_playNeedsAnOpenSongOrSetlist(data) {
            desktopOnly()
            const h = host()
            Navigation.go(data.path)
            const play = findChild(h, "railPlayButton")
            verify(!play.enabled)
            mouseClick(play)
            compare(Navigation.location, data.path)
        }

        function test_leavingSongsForSetlistsClearsTheSongOnly() {
            desktopOnly()
            const h = host()
            Navigation.go("/songs")
            Fakes.setActiveEditorSong("s1", "First")
            Fakes.setActiveEditorSetlist("l1", "Set")
            mouseClick(findChild(h, "railDestinationSetlists"))
            compare(Navigation.currentBranch, 2)
            verify(!App.activeEditorSong.present)
            verify(App.activeEditorSetlist.present)
        }

        Instantiator {
            id: storedSongs
            model: 0
            delegate: QtObject { required property string songId }
        }

        // The page stays alive while another tab shows; coming back, the open song is the one being
        // edited again, so Play works as before the round trip.
        function test_returningToSongsPublishesTheOpenSongAgain() {
            desktopOnly()
            const h = host()
            const songs = App.entry("songsListProvider")
            storedSongs.model = songs.model
            App.entry("songsScreenControllerProvider").requestCreate("Encore")
            tryVerify(() => storedSongs.count > 0)
            const id = storedSongs.objectAt(0).songId
            Navigation.go(Navigation.songPath(id))
            tryVerify(() => App.activeEditorSong.present && App.activeEditorSong.itemId === id, 5000)
            mouseClick(findChild(h, "railDestinationMetronome"))
            verify(!App.activeEditorSong.present)
            mouseClick(findChild(h, "railDestinationSongs"))
            compare(Navigation.location, Navigation.songPath(id))
            tryVerify(() => App.activeEditorSong.present && App.activeEditorSong.itemId === id, 5000)
            tryVerify(() => findChild(h, "railPlayButton").enabled)
            App.entry("songsScreenControllerProvider").requestDelete(id)
            tryVerify(() => storedSongs.count === 0)
        }

        function test_playStartsThePublishedSong() {
            desktopOnly()
            const h = host()
            Navigation.go(Navigation.songPath("s/1"))
            Fakes.setActiveEditorSong("s/1", "First")
            const play = findChild(h, "railPlayButton")
            tryVerify(() => play.enabled)
            mouseClick(play)
            play.activate()  // a second press right behind the first (the rail is already out of the window)
            compare(Navigation.location, "/songs/s%2F1/live")
            compare(App.liveViewContext.kind, "song")
            compare(App.liveViewContext.itemId, "s/1")
        }

        function test_desktopSongsPageKeepsItsPageForANewId() {
            desktopOnly()
            const h = host()
            Navigation.go(Navigation.songPath("a"))
            const page = topScreen(h, 1)
            compare(page.songId, "a")
            const list = findChild(page, "listScreenLoader").item
            const editor = findChild(page, "editorScreenLoader").item
            Navigation.go(Navigation.songPath("b"))
            compare(topScreen(h, 1), page)
            compare(page.songId, "b")
            compare(findChild(page, "listScreenLoader").item, list)
            compare(findChild(page, "editorScreenLoader").item, editor)
            compare(list.selectedSongId, "b")
            compare(editor.songId, "b")
        }

        function test_desktopSongsWithoutIdShowsThePlaceholderAndClearsTheSong() {
            desktopOnly()
            const h = host()
            Navigation.go("/songs/a")
            Fakes.setActiveEditorSong("a", "A")
            Navigation.go("/songs")
            const page = topScreen(h, 1)
            tryVerify(() => !App.activeEditorSong.present)
            verify(findChild(page, "editorPlaceholder").visible)
            compare(findChild(page, "editorPlaceholder").title, "Select a song to edit")
            const list = findChild(page, "listPane")
            const editor = findChild(page, "editorPane")
            compare(list.x, 24)
            fuzzyCompare(list.width, (scene.width - 241 - 48 - 24) * 2 / 5, 0.5)
            fuzzyCompare(editor.width, (scene.width - 241 - 48 - 24) * 3 / 5, 0.5)
            fuzzyCompare(editor.x - (list.x + list.width), 24, 0.5)
        }

        function test_settingsCardIsAtMost700Wide() {
            desktopOnly()
            scene.width = 2560
            const h = host()
            Navigation.goBranch(3)
            const card = findChild(topScreen(h, 3), "settingsCard")
            compare(card.width, 700)
            fuzzyCompare(card.x + card.width / 2, (2560 - 241) / 2, 0.5)
            scene.width = 1280
        }

        function test_popReversesTheLiveEntryIn300Ms() {
            const h = host()
            Navigation.go("/songs/a/live")
            const stack = findChild(h, "branchStack1").item
            const live = stack.topPage
            tryVerify(() => !live.busy)
            verify(Navigation.pop())
            compare(Navigation.location, "/songs/a")
            const motion = findChild(live, "pageTransition")
            verify(motion.running)
            compare(motion.duration, 300)
            compare(motion.to, 0)
            tryVerify(() => stack.leaving.length === 0, 2000)
            compare(stack.topPage.descriptor.path, "/songs/a")
        }

        function test_popIsRefusedWhileTheLiveScreenSaysNo() {
            host()
            Navigation.go("/metronome/live")
            Navigation.popAllowed = false
            verify(!Navigation.pop())
            compare(Navigation.location, "/metronome/live")
            Navigation.popAllowed = true
            verify(Navigation.pop())
            compare(Navigation.location, "/metronome")
        }

        function test_unknownPathShowsPageNotFound_data() {
            return [{ tag: "double slash", path: "//songs" }, { tag: "trailing slash", path: "/songs/" },
                    { tag: "too deep", path: "/songs/a/b/c" }, { tag: "broken escape", path: "/songs/%zz" }]
        }
        function test_unknownPathShowsPageNotFound(data) {
            const h = host()
            Navigation.go(data.path)
            const page = findChild(h, "pageNotFound")
            verify(page && page.visible)
            mouseClick(findChild(page, "goToMetronomeButton"))
            compare(Navigation.location, "/metronome")
            tryVerify(() => findChild(h, "pageNotFound") === null)
        }

        function test_shellsLayOutAtAnySize_data() {
            return [{ tag: "1x1", w: 1, h: 1 }, { tag: "320x200", w: 320, h: 200 }, { tag: "7680x4320", w: 7680, h: 4320 }]
        }
        function test_shellsLayOutAtAnySize(data) {
            scene.width = data.w
            scene.height = data.h
            const h = host()
            for (const path of ["/songs/a", "/setlists", "/settings", "/songs/a/live", "/metronome"]) {
                Navigation.go(path)
                wait(0)
            }
            scene.width = 1280
            scene.height = 800
        }

        function test_tabSwitchesDuringATransitionNavigateOnce() {
            const h = host()
            Navigation.go("/songs/a")
            Navigation.goBranch(2)
            Navigation.goBranch(1)
            compare(Navigation.location, "/songs/a")
            const stack = findChild(h, "branchStack1").item
            compare(stack.entries.length, 2)
            tryVerify(() => !stack.topPage.busy)
            compare(stack.topPage.progress, 1)
        }
    }
}
