import QtQuick
import QtTest
import Orvanta.App
import Orvanta.Testing
import Orvanta.Widgets
import Orvanta.SongEditor
import Orvanta.SongEditorPageTesting

// The song editor's page over the real database, on virtual UI time (the 500 ms auto-save).
Item {
    id: root
    width: 720
    height: 1400

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    property var liveRequests: []

    Component {
        id: editorComponent
        SongEditorScreen {
            anchors.fill: parent
            onLiveRequested: route => root.liveRequests.push(route)
        }
    }
    Loader {
        id: loader
        anchors.fill: parent
    }

    OrvantaTestCase {
        name: "SongEditorScreen"

        function init() {
            SongEditorSeed.deleteSong("s")
            root.liveRequests = []
        }
        function cleanup() {
            loader.sourceComponent = undefined
        }

        // A song with one item of each kind.
        function seedFull() {
            SongEditorSeed.saveSong({
                id: "s", title: "Intro", startBpm: 120, beatsPerBar: 4, beatUnit: 4, endBar: 32, countInBars: 2,
                tempoChanges: [{ id: "t17", barIndex: 17, bpm: 140, beatsPerBar: 3, beatUnit: 4 }],
                loops: [{ id: "l1", startBar: 1, endBar: 4, repeatCount: 3, alternativeEndings: 2 }],
                songEvents: [{ id: "e9", barIndex: 9, label: "<b>Verse</b>", cue: "voice", barsBefore: 2 }],
                beatPatterns: [{ id: "p1", barIndex: 1, accents: ["high", "normal", "normal", "normal"] }],
                linkedAudio: { filePath: "/nowhere/take.wav", displayName: "take.wav", offsetMilliseconds: 1500,
                               volumePercent: 70, playInLiveMode: false } })
        }
        function seedPlain(title) {
            SongEditorSeed.saveSong({ id: "s", title: title || "Intro", startBpm: 120, beatsPerBar: 4, beatUnit: 4,
                                      endBar: 32 })
        }
        function load(id, standalone) {
            loader.sourceComponent = editorComponent
            loader.item.standalone = standalone === true
            loader.item.songId = id
            return loader.item
        }
        function find(name) {
            return findChild(loader.item, name)
        }
        function openForm(id, standalone) {
            load(id || "s", standalone)
            tryVerify(() => find("songEditorTitleField") !== null)
            return loader.item
        }
        function input(name) {
            return findChild(find(name), "textInput")
        }
        function typeInto(name, text) {
            const field = input(name)
            mouseClick(field)
            keySequence("ctrl+a")
            keyClick(Qt.Key_Delete)
            for (const c of text) keyClick(c)
        }
        // Virtual time past the debounce, then the database's answer.
        function settle() {
            Fakes.advance(600)
            wait(50)
        }
        function tileTexts(name) {
            const tile = find(name)
            verify(tile, name)
            return [findChild(tile, "tileTitle").text, findChild(tile, "tileSubtitle").text]
        }
        function chooseMenuEntry(tileName, entry) {
            const button = findChild(find(tileName), "tileMenuButton")
            verify(button, tileName + " has a menu")
            mouseClick(button)
            tryVerify(() => button.menu.opened)
            const index = ["Edit", "Delete"].indexOf(entry)
            compare(button.menu.itemAt(index).text, entry)
            mouseClick(button.menu.itemAt(index))
        }
        function shot(name) {
            grabImage(root).save(Fakes.screenshotDir + "/" + name + "_" + Fakes.variant + ".png")
        }

        function test_anUnknownIdShowsSongNotFound() {
            load("nobody")
            tryVerify(() => find("songNotFound").visible)
            compare(find("songNotFound").text, "Song not found")
            verify(!find("songEditorTitleField"))
        }

        function test_everyKeyIsItsControlsObjectName() {
            seedFull()
            openForm()
            tryVerify(() => find("songBeatPatternTile-p1") !== null)
            const keys = [
                "songEditorScrollView", "songEditorTitleField", "songEditorCountInBarsField", "songEditorEndBarField",
                "songEditorAddTempoChangeButton", "tempoMapSegmentTile-1", "tempoMapSegmentTile-17",
                "songEditorAddLoopButton", "songLoopTile-l1", "songEditorAddSongEventButton", "songEventTile-e9",
                "songEditorAddBeatPatternButton", "songBeatPatternTile-p1", "songLinkedAudioDisplayNameText",
                "songEditorReplaceLinkedAudioButton", "songEditorRemoveLinkedAudioButton",
                "songEditorRegenerateBeatmapButton", "songEditorSaveErrorText"
            ]
            for (const key of keys)
                verify(find(key) !== null, key)
            compare(find("songEditorCountInBarsField").visible, true)
            // Without a file the attach button shows instead of the card.
            verify(!find("songEditorAttachLinkedAudioButton").visible)
        }

        function test_sectionsShowTheirItemsTitlesAndSubtitles() {
            seedFull()
            openForm()
            tryVerify(() => find("songEventTile-e9") !== null)
            compare(tileTexts("tempoMapSegmentTile-1"), ["Bars 1-16", "120 BPM \u00b7 4/4"])
            compare(tileTexts("tempoMapSegmentTile-17"), ["Bars 17-32", "140 BPM \u00b7 3/4"])
            verify(!findChild(find("tempoMapSegmentTile-1"), "tileMenuButton"))
            verify(findChild(find("tempoMapSegmentTile-17"), "tileMenuButton"))
            compare(tileTexts("songLoopTile-l1"), ["Bars 1-4", "3 repeats \u00b7 2 alternative endings"])
            compare(tileTexts("songEventTile-e9"), ["<b>Verse</b> \u00b7 Bar 9", "Voice \u00b7 2 bars before"])
            compare(findChild(find("songEventTile-e9"), "tileTitle").textFormat, Text.PlainText)
            compare(tileTexts("songBeatPatternTile-p1"), ["Bar 1", "Off subdivision \u00b7 H N N N"])
            compare(find("songLinkedAudioDisplayNameText").text, "take.wav")
            compare(find("songLinkedAudioSummaryText").text, "Offset 1500ms \u00b7 Live playback Disabled")
            // The expanded preview lists the loop's passes.
            verify(find("expandedCaption").visible)
            verify(find("expandedRow0") !== null)
            find("songEditorScrollView").positionViewAtBeginning()
            wait(300)
            shot("song_editor_top")
        }

        function test_emptySectionsSayso() {
            seedPlain()
            openForm()
            compare(find("songEditorAddLoopButtonEmpty").text, "No loops yet")
            compare(find("songEditorAddSongEventButtonEmpty").text, "No song events yet")
            compare(find("songEditorAddBeatPatternButtonEmpty").text, "No beat patterns yet")
            verify(!find("expandedCaption").visible)
            compare(tileTexts("tempoMapSegmentTile-1"), ["Bars 1-32", "120 BPM \u00b7 4/4"])
            verify(find("songEditorAttachLinkedAudioButton").visible)
            verify(!find("songLinkedAudioCard").visible)
        }

        function test_typingTheTitleStoresItOnceHalfASecondAfterTheLastKey() {
            seedPlain("Intro")
            openForm()
            settle()  // the opening's own save of the unchanged song
            const field = input("songEditorTitleField")
            mouseClick(field)
            keyClick(Qt.Key_End)
            for (const c of " Take Two") {
                keyClick(c)
                Fakes.advance(100)
            }
            Fakes.advance(350)
            wait(100)
            compare(SongEditorSeed.storedTitle("s"), "Intro")
            Fakes.advance(150)
            tryVerify(() => SongEditorSeed.storedTitle("s") === "Intro Take Two", 5000)
        }

        function test_endBarFieldDrivesTheTempoMap() {
            seedFull()
            openForm()
            typeInto("songEditorEndBarField", "10")
            const line = find("songEditorAddTempoChangeButtonUnavailable")
            tryVerify(() => line.visible)
            compare(line.text, "Tempo map unavailable: change.barIndex: must be between 1 and 10 (value: 17)")
            verify(!find("songEditorAddTempoChangeButton").visible)
            typeInto("songEditorEndBarField", "20")
            // The tile of the stored song (bars 17-32) may still show until the new end bar is applied.
            tryVerify(() => {
                const tile = find("tempoMapSegmentTile-17")
                return tile !== null && findChild(tile, "tileTitle").text === "Bars 17-20"
            })
            compare(tileTexts("tempoMapSegmentTile-17"), ["Bars 17-20", "140 BPM \u00b7 3/4"])
            verify(!line.visible)
        }

        function test_deletingATempoChangeMergesItsSegmentAndStoresIt() {
            seedFull()
            openForm()
            settle()
            chooseMenuEntry("tempoMapSegmentTile-17", "Delete")
            tryVerify(() => find("tempoMapSegmentTile-17") === null)
            compare(tileTexts("tempoMapSegmentTile-1"), ["Bars 1-32", "120 BPM \u00b7 4/4"])
            settle()
            tryVerify(() => SongEditorSeed.stored("s").tempoChanges.length === 0)
        }

        function test_addButtonsOpenTheirDialogs_data() {
            return [{ tag: "tempo change", button: "songEditorAddTempoChangeButton", dialog: "tempoChangeDialog" },
                    { tag: "loop", button: "songEditorAddLoopButton", dialog: "songLoopDialog" },
                    { tag: "song event", button: "songEditorAddSongEventButton", dialog: "songEventDialog" }]
        }
        function test_addButtonsOpenTheirDialogs(data) {
            seedPlain()
            openForm()
            settle()
            tryVerify(() => find(data.button) !== null)
            mouseClick(find(data.button))
            tryVerify(() => { const dialog = find(data.dialog); return dialog !== null && dialog.visible })
            keyClick(Qt.Key_Escape)
        }

        function test_fieldMessagesAndTheSaveFailedLine() {
            seedFull()
            openForm()
            settle()
            typeInto("songEditorTitleField", "")
            typeInto("songEditorEndBarField", "")
            settle()
            tryCompare(find("songEditorTitleField"), "errorText", "Title must not be empty")
            compare(find("songEditorEndBarField").errorText, "End bar must be a number")
            compare(SongEditorSeed.storedTitle("s"), "Intro")
            shot("song_editor_field_errors")

            // A song the validator refuses: the loop reaches past the new end bar.
            typeInto("songEditorTitleField", "Intro")
            typeInto("songEditorEndBarField", "3")
            settle()
            const line = find("songEditorSaveErrorText")
            tryVerify(() => line.visible)
            verify(line.text.startsWith("Save failed: "), line.text)
            compare(line.color, Theme.error)
            compare(SongEditorSeed.stored("s").endBar, 32)
            compare(input("songEditorEndBarField").text, "3")  // values kept
            find("songEditorScrollView").positionViewAtBeginning()
            wait(300)
            shot("song_editor_save_failed")

            typeInto("songEditorEndBarField", "32")
            settle()
            tryVerify(() => !line.visible)
        }

        function test_regenerateBeatmapReportsItsOutcome() {
            seedPlain()
            openForm()
            settle()
            const button = find("songEditorRegenerateBeatmapButton")
            find("songEditorScrollView").positionViewAtEnd()
            wait(100)
            compare(button.label, "Regenerate Beatmap")
            mouseClick(button)
            tryCompare(find("transientText"), "text", "Beatmap regenerated", 5000)

            typeInto("songEditorTitleField", "  ")
            find("songEditorScrollView").positionViewAtEnd()
            wait(100)
            mouseClick(button)
            tryCompare(find("transientText"), "text", "Cannot regenerate beatmap: fix form errors first")
            compare(find("songEditorTitleField").errorText, "Title must not be empty")
        }

        function test_countInOffStoresZeroAndOnShowsTwo() {
            seedPlain()
            openForm()
            const toggle = find("songEditorCountInToggle")
            verify(!find("songEditorCountInBarsField").visible)
            mouseClick(toggle)
            tryVerify(() => find("songEditorCountInBarsField").visible)
            compare(input("songEditorCountInBarsField").text, "2")
            settle()
            tryVerify(() => SongEditorSeed.stored("s").countInBars === 2)
            mouseClick(toggle)
            settle()
            tryVerify(() => SongEditorSeed.stored("s").countInBars === 0)
        }

        function test_standaloneHasTheSongAppBarAndExport() {
            seedPlain("<b>x</b>")
            openForm("s", true)
            compare(find("appBarTitle").text, "Song")
            const exportAction = find("songEditorExportAction")
            verify(exportAction.visible)
            compare(exportAction.tooltip, "Export")
            compare(exportAction.Accessible.name, "Export")
            compare(input("songEditorTitleField").text, "<b>x</b>")
            tryCompare(App.activeEditorSong, "itemId", "s")
            compare(find("songEditorLiveAccess").visible, Fakes.variant === "mobile")
        }

        function test_mobileLiveStoresWhatIsPendingAndAsksForTheLiveRoute() {
            if (Fakes.variant !== "mobile")
                skip("the live access bar is mobile only")
            seedPlain()
            openForm()
            settle()
            typeInto("songEditorTitleField", "Encore")
            find("songEditorLiveAccess").open()
            tryCompare(root, "liveRequests", ["/songs/s/live"], 5000)
            compare(App.liveViewContext.kind, "song")
            compare(SongEditorSeed.storedTitle("s"), "Encore")
        }
    }
}
