import QtQuick
import QtTest
import Orvanta.App
import Orvanta.Testing
import Orvanta.Widgets
import Orvanta.Setlists
import Orvanta.SetlistsTesting

// The setlist editor and its transition steps over the real database.
Item {
    id: root
    width: 900
    height: 1000

    // The page colour behind the screen, as in the shell.
    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    property var liveRequests: []

    Component {
        id: editorComponent
        SetlistEditorScreen {
            anchors.fill: parent
            onLiveRequested: id => root.liveRequests.push(id)
        }
    }
    Loader {
        id: loader
        anchors.fill: parent
    }

    OrvantaTestCase {
        name: "SetlistEditor"

        function init() {
            SetlistSeed.deleteSetlist("s")
            root.liveRequests = []
        }
        function cleanup() {
            loader.sourceComponent = undefined
        }
        function seed() {
            SetlistSeed.saveSetlist({ id: "s", title: "Friday", minutesAgo: 1, items: [
                { id: "i1", songId: "gone-song", songTitle: "<b>First</b>", steps: [
                    { id: "t1", type: "pauseTimer", value: 90 },
                    { id: "t2", type: "countInBars", value: 1 },
                    { id: "t3", type: "manual", value: 0 }] },
                { id: "i2", songId: "x", songTitle: "Second", playAttachedAudio: false, steps: [
                    { id: "t4", type: "audio", cue: { type: "voice", voiceText: "<b>Next</b>" } },
                    { id: "t5", type: "audio", cue: { type: "customFile", customFilePath: "/x/cue.wav" } },
                    { id: "t6", type: "pauseTimer", value: 6000 }] },
                { id: "i3", songId: "y", songTitle: "Third", steps: [] }] })
        }
        function load(id, standalone) {
            loader.sourceComponent = editorComponent
            loader.item.standalone = standalone === true
            loader.item.setlistId = id
            return loader.item
        }
        function find(name) {
            return findChild(loader.item, name)
        }
        function row(itemId) {
            return find("setlistEditorItem-" + itemId)
        }
        function order() {
            return SetlistSeed.stored("s").items.map(item => item.id)
        }
        function stepOrder(itemIndex) {
            return SetlistSeed.stored("s").items[itemIndex].steps.map(step => step.id)
        }

        function test_anUnknownIdShowsNotFoundAndPublishesNothing() {
            App.activeEditorSetlist.clear()
            load("nobody")
            tryVerify(() => find("setlistNotFound").visible)
            compare(find("setlistNotFound").text, "Setlist not found")
            wait(50)
            compare(App.activeEditorSetlist.present, false)
        }

        function test_rowsStepsAndButtonStates() {
            seed()
            load("s", true)
            tryVerify(() => row("i3") !== null)
            tryCompare(App.activeEditorSetlist, "itemId", "s")
            compare(find("appBarTitle").text, "Friday")
            verify(find("setlistExportAction").visible)
            const first = row("i1")
            compare(findChild(first, "itemTitle").text, "<b>First</b>")
            compare(findChild(first, "itemTitle").textFormat, Text.PlainText)
            compare(findChild(first, "itemPosition").text, "Position 1")
            compare(findChild(row("i3"), "itemPosition").text, "Position 3")
            verify(!findChild(first, "moveItemUp").interactive)
            verify(findChild(first, "moveItemDown").interactive)
            verify(!findChild(row("i3"), "moveItemDown").interactive)
            compare(findChild(row("i2"), "playAttachedAudioToggle").value, false)
            compare(findChild(row("i2"), "playbackEnabledToggle").value, true)
            compare(findChild(row("i3"), "noTransitionSteps").text, "No transition steps configured")
            verify(!findChild(first, "noTransitionSteps").visible)

            const expected = {
                t1: ["Pause timer", "01:30"], t2: ["Count-in bars", "1 bars"], t3: ["Manual wait", "Wait for manual continue"],
                t4: ["Audio cue", "Voice: <b>Next</b>"], t5: ["Audio cue", "Custom file: /x/cue.wav"], t6: ["Pause timer", "100:00"]
            }
            for (const id in expected) {
                const tile = find("transitionStep-" + id)
                verify(tile, id)
                compare(findChild(tile, "stepTitle").text, expected[id][0])
                compare(findChild(tile, "stepSubtitle").text, expected[id][1])
            }
            const middle = find("transitionStep-t2")
            for (const name of ["moveStepUp", "moveStepDown"]) {
                const button = findChild(middle, name)
                verify(button.interactive)
                compare(button.color, Theme.accent)
            }
            verify(!findChild(find("transitionStep-t1"), "moveStepUp").interactive)
            verify(!findChild(find("transitionStep-t3"), "moveStepDown").interactive)
            compare(findChild(middle, "editStep").Accessible.name, "Edit step")
            compare(findChild(middle, "deleteStep").Accessible.name, "Delete step")
            wait(500)
            grabImage(root).save(Fakes.screenshotDir + "/setlist_editor_" + Fakes.variant + ".png")
            // Mobile only: the live access button.
            compare(find("setlistLiveAccess").visible, Fakes.variant === "mobile")
        }

        function test_twoQuickMoveDownTapsMoveTheItemTwoPlacesKeepingRows() {
            seed()
            load("s")
            tryVerify(() => row("i1") !== null)
            const firstRow = row("i1")
            const down = findChild(firstRow, "moveItemDown")
            mouseClick(down)
            mouseClick(down)
            tryVerify(() => order().join() === "i2,i3,i1")
            tryVerify(() => findChild(firstRow, "itemPosition").text === "Position 3")
            compare(row("i1"), firstRow)  // the row kept its identity
            compare(findChild(row("i2"), "itemPosition").text, "Position 1")
            compare(findChild(row("i3"), "itemPosition").text, "Position 2")
        }

        function test_togglesStoreInOrderAndShowStoredValues() {
            seed()
            load("s")
            tryVerify(() => row("i1") !== null)
            const toggle = findChild(row("i1"), "playbackEnabledToggle")
            for (let i = 0; i < 20; ++i) mouseClick(toggle)
            mouseClick(findChild(row("i1"), "playAttachedAudioToggle"))
            mouseClick(findChild(row("i2"), "moveItemUp"))
            tryVerify(() => order().join() === "i2,i1,i3")
            const stored = SetlistSeed.stored("s").items
            // 20 taps on a shown "on" toggle: each shows the stored value, so every tap asks for "off"
            // until the store lands; the last stored value is what the row shows.
            tryCompare(toggle, "value", stored[1].playbackEnabled)
            compare(stored[1].playAttachedAudio, false)
            compare(stored[0].playAttachedAudio, false)
            compare(stored[0].steps.length, 3)
        }

        function test_stepMoveDeleteAndAnItemWhoseSongIsGone() {
            seed()
            load("s")
            tryVerify(() => find("transitionStep-t1") !== null)
            mouseClick(findChild(find("transitionStep-t1"), "moveStepDown"))
            tryVerify(() => stepOrder(0).join() === "t2,t1,t3")
            mouseClick(findChild(find("transitionStep-t3"), "deleteStep"))
            tryVerify(() => stepOrder(0).join() === "t2,t1")
            verify(!findOverlay("confirmDialog"))
            mouseClick(findChild(row("i1"), "playbackEnabledToggle"))
            tryVerify(() => SetlistSeed.stored("s").items[0].playbackEnabled === false)
        }

        function test_aDeletedSetlistShowsNotFoundAndATapReportsSaveFailed() {
            seed()
            load("s", true)
            tryVerify(() => row("i1") !== null)
            const down = findChild(row("i1"), "moveItemDown")
            SetlistSeed.deleteSetlist("s")
            tryVerify(() => find("setlistNotFound").visible)
            verify(App.activeEditorSetlist.present)  // the editor never clears it
            SetlistScreens.controller.requestMoveItem("s", "i1", 1)
            const message = find("transientText")
            tryCompare(message, "text", "Save failed: Setlist not found: s")
            compare(SetlistSeed.setlistCount(), 0)
        }

        function test_liveAccessSetsTheContextFirst() {
            if (Fakes.variant !== "mobile")
                skip("the live access button is mobile only")
            seed()
            load("s")
            tryVerify(() => find("setlistLiveAccess").visible)
            App.liveViewContext.setMetronome()
            find("setlistLiveAccess").open()
            tryCompare(root, "liveRequests", ["s"])
            compare(App.liveViewContext.kind, "setlist")
            compare(App.liveViewContext.itemId, "s")
        }

        function findOverlay(name) {
            return findChild(loader.item, name)
        }
    }
}
