/*
 * Exercises InlineLinkedAudioEditorModel against fakes: a recording audio engine, a scripted path
 * repair and a scripted clip loader, all driven by a virtual scheduler so that delays and preview
 * timers advance only when a test calls advance. The model reads the song's linked file from the
 * FakeItemTarget and repairs its path before preloading it. It loads a waveform whose length
 * bounds the offset and writes changes back through replaceLinkedAudio, which scheduledSaves
 * counts. A preview plays from the offset at the song volume and stops at the file's end or when
 * toggled.
 */
#include "features/song_editor/linked_audio/inline_linked_audio_editor_model.h"

#include "core/logging/logger.h"
#include "support/app/recording_audio_engine.h"
#include "support/await_task.h"
#include "support/virtual_ui_scheduler.h"
#include "features/song_editor/support/fake_item_target.h"
#include "features/song_editor/support/linked_audio_fakes.h"


#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;
using namespace std::chrono_literals;

namespace {

const QString kPath = QStringLiteral("/audio/a.wav");

// Each test gets fresh fakes. The song holds one linked file at kPath described by path, display
// name, offset 0, volume 70 and live mode on.
struct InlineLinkedAudioEditorModelTest : ::testing::Test {
    std::shared_ptr<VirtualUiScheduler> scheduler = std::make_shared<VirtualUiScheduler>();
    RecordingAudioEngine engine{scheduler};
    ScriptedPathRepair repair;
    ScriptedClipLoader loader{scheduler};
    FakeItemTarget target{songWith(LinkedAudioFile{kPath, "a.wav", 0, 70, true})};
    // The model reads the song volume through the lambda each time it needs it, so a test may
    // change it after opening; 80 reaches playLinkedAudio as gain 0.8.
    int songVolume = 80;
    CapturingLogSink logs;

    static Song songWith(LinkedAudioFile file) {
        Song song;
        song.id = "s";
        song.linkedAudio = file;
        return song;
    }
    // Sets the stored offset directly in the target's song, so no save is recorded for it.
    void setFile(int offset) { target.song.linkedAudio->offsetMilliseconds = offset; }

    // Builds the model without starting any loading; tests call start or the awaitable methods
    // themselves.
    std::unique_ptr<InlineLinkedAudioEditorModel> open() {
        return std::make_unique<InlineLinkedAudioEditorModel>(InlineLinkedAudioEditorModel::Services{
            target, engine, repair, loader, *scheduler, [this] { return songVolume; }});
    }
    // Opens the editor and waits for its waveform (or its error).
    std::unique_ptr<InlineLinkedAudioEditorModel> openLoaded() {
        auto model = open();
        // awaitTask runs the load to completion, so the waveform or its error is settled when this
        // returns.
        awaitTask(model->loadWaveformNow());
        return model;
    }
};

}  // namespace

// A 3000 ms clip bounds the offset to the range 0 to 3000. Steps and typed values clamp, so
// 2950+100 gives 3000 and a 20-digit entry gives 3000. Non-numeric text is kept with an error
// while the offset stays unchanged. A step from such a field starts at 0, so "x" then +10 gives
// 10.
TEST_F(InlineLinkedAudioEditorModelTest, ClampsOffsetsToTheLoadedFile) {
    loader.clips[kPath] = clipOfMillis(3000);
    const struct {
        const char* name;
        int start;
        std::function<void(InlineLinkedAudioEditorModel&)> act;
        QString text;
        int offset;
        QString error;
    } cases[] = {
        {"+100 at 2,950", 2950, [](auto& m) { m.adjustOffset(100); }, "3000", 3000, ""},
        {"-100 at 50", 50, [](auto& m) { m.adjustOffset(-100); }, "0", 0, ""},
        {"+10 at 1,000", 1000, [](auto& m) { m.adjustOffset(10); }, "1010", 1010, ""},
        {"typing 5000", 0, [](auto& m) { m.setOffsetText("5000"); }, "3000", 3000, ""},
        {"typing -5", 700, [](auto& m) { m.setOffsetText("-5"); }, "0", 0, ""},
        {"typing 1,000,000", 0, [](auto& m) { m.setOffsetText("1000000"); }, "3000", 3000, ""},
        {"typing 20 digits", 0, [](auto& m) { m.setOffsetText("99999999999999999999"); }, "3000", 3000, ""},
        {"typing 1234", 0, [](auto& m) { m.setOffsetText(" 1234 "); }, "1234", 1234, ""},
        {"not a number is left as typed", 500, [](auto& m) { m.setOffsetText("12a"); }, "12a", 500,
         "Offset must be a number"},
        {"an empty field", 500, [](auto& m) { m.setOffsetText(""); }, "", 500, "Offset must be a number"},
        {"a step from a field that is no number", 500,
         [](auto& m) {
             m.setOffsetText("x");
             m.adjustOffset(10);
         },
         "10", 10, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setFile(c.start);
        auto model = openLoaded();
        ASSERT_TRUE(model->hasWaveform());
        // Cleared after opening so that only the action's own saves are counted.
        target.calls.clear();
        c.act(*model);
        EXPECT_EQ(model->offsetText(), c.text);
        EXPECT_EQ(target.song.linkedAudio->offsetMilliseconds, c.offset);
        EXPECT_EQ(model->offsetError(), c.error);
        EXPECT_EQ(target.song.linkedAudio->volumePercent, 70);  // passed through
        // Exactly one save is scheduled when the offset moved and none when it stayed, as in
        // "typing 1234" from 0.
        EXPECT_EQ(target.scheduledSaves(), c.offset == c.start ? 0 : 1);
    }
}

TEST_F(InlineLinkedAudioEditorModelTest, LimitsTheOffsetTo999999WithoutAWaveform) {
    // Without a waveform, whether it is still loading after a 10 s delay or the file is missing as
    // a 0 ms clip, the offset's only bound is 999999: 999950+100 gives 999999.
    for (const bool missingFile : {false, true}) {
        SCOPED_TRACE(missingFile ? "the file is missing (0 ms clip)" : "the waveform is still loading");
        loader.delays[kPath] = missingFile ? 0 : 10000;
        setFile(999950);
        auto model = missingFile ? openLoaded() : open();
        // start begins loading without awaiting it, so the waveform is still loading at the checks
        // below.
        if (!missingFile) model->start();
        EXPECT_FALSE(model->hasWaveform());
        EXPECT_EQ(model->offsetError(), "");  // no maximum on the field
        model->adjustOffset(100);
        EXPECT_EQ(target.song.linkedAudio->offsetMilliseconds, 999999);
        model->setOffsetText("1000000");
        EXPECT_EQ(model->offsetText(), "999999");
        EXPECT_EQ(model->isLoadingWaveform(), !missingFile);
        EXPECT_EQ(model->waveformError(), missingFile ? "Could not load waveform." : "");
        // Lets the delayed load finish before the next iteration reuses the fixture's loader.
        scheduler->advance(10000ms);
    }
}

TEST_F(InlineLinkedAudioEditorModelTest, KeepsTheStoredOffsetOfAFileThatCannotBeRead) {
    const struct {
        const char* name;
        std::function<void()> script;
    } cases[] = {
        {"missing file: an empty clip", [] {}},
        {"the loader fails", [this] { loader.failures[kPath] = "Could not decode /audio/a.wav"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Failures are reset before each script runs, so each case starts without a scripted
        // failure.
        loader.failures.clear();
        c.script();
        setFile(10000);
        target.calls.clear();
        logs.clear();
        auto model = openLoaded();
        EXPECT_FALSE(model->hasWaveform());
        EXPECT_FALSE(model->isLoadingWaveform());
        EXPECT_EQ(model->waveformError(), "Could not load waveform.");
        // The stored 10000 is shown as it is and is never clamped or written back, because there
        // is no length to clamp against.
        EXPECT_EQ(model->offsetText(), "10000");
        EXPECT_TRUE(target.calls.isEmpty());
        EXPECT_TRUE(logs.contains(LogLevel::Warning, "Failed to load linked audio waveform."));
    }
}

TEST_F(InlineLinkedAudioEditorModelTest, ReportsAnOffsetBeyondTheFileAsTheFilesLength) {
    loader.clips[kPath] = clipOfMillis(8000);
    setFile(10000);
    auto model = openLoaded();
    // 10000 lies past the 8000 ms file, so loading clamps it and writes it back once, keeping the
    // volume at 70.
    EXPECT_EQ(target.song.linkedAudio->offsetMilliseconds, 8000);
    EXPECT_EQ(model->offsetText(), "8000");
    EXPECT_EQ(target.calls, QStringList{"replaceLinkedAudio"});
    EXPECT_EQ(target.song.linkedAudio->volumePercent, 70);
    setFile(-5);  // a stored record from elsewhere
    // refresh shows a stored -5 as it is; only an explicit adjustment, even by 0, clamps it to 0.
    model->refresh();
    EXPECT_EQ(model->offsetText(), "-5");
    model->adjustOffset(0);
    EXPECT_EQ(target.song.linkedAudio->offsetMilliseconds, 0);
}

TEST_F(InlineLinkedAudioEditorModelTest, RepairsThePathBeforePreloadWaveformAndPreview) {
    const QString found = QStringLiteral("/documents/a.wav");
    // Path repair maps kPath to found, and only found has a clip.
    repair.moved[kPath] = found;
    loader.clips[found] = clipOfMillis(3000);
    auto model = open();
    awaitTask(model->preloadNow());
    EXPECT_EQ(target.song.linkedAudio->filePath, found);  // reported back
    EXPECT_EQ(target.song.linkedAudio->displayName, "a.wav");
    // The engine is initialized before the repaired path is preloaded.
    EXPECT_EQ(engine.calls(), (QStringList{"initialize", "preloadLinkedAudio " + found}));
    awaitTask(model->loadWaveformNow());
    EXPECT_EQ(loader.asked, QStringList{found});
    EXPECT_TRUE(model->hasWaveform());
    awaitTask(model->togglePreviewNow());
    // The offset reaches the engine multiplied by 1000, so 0 ms becomes 0 and 1000 ms becomes
    // 1000000; the gain 0.8 comes from songVolume 80.
    EXPECT_TRUE(engine.calls().contains("playLinkedAudio " + found + " 0 0.8"));
    EXPECT_EQ(target.scheduledSaves(), 1);  // the path, once
    // Preload, waveform and preview each ask repair once, which makes three asks, yet the repaired
    // path is saved only once.
    EXPECT_EQ(repair.asked.size(), 3);
}

TEST_F(InlineLinkedAudioEditorModelTest, PreviewsFromTheOffsetUntilTheFileEnds) {
    loader.clips[kPath] = clipOfMillis(3000);
    setFile(1000);
    songVolume = 50;
    auto model = openLoaded();
    awaitTask(model->togglePreviewNow());
    EXPECT_TRUE(model->isPreviewing());
    EXPECT_EQ(engine.calls(), (QStringList{"stop", "playLinkedAudio " + kPath + " 1000000 0.5"}));
    // From offset 1000 in a 3000 ms file, the preview lasts 2000 ms, so it is still running at
    // 1999 ms and has ended at 2000 ms.
    scheduler->advance(1999ms);
    EXPECT_TRUE(model->isPreviewing());
    scheduler->advance(1ms);
    EXPECT_FALSE(model->isPreviewing());
    // The only stop is the one issued before playing; the natural end sends none.
    EXPECT_EQ(engine.count("stop"), 1);  // the sound ends by itself

    // Pressing Stop earlier silences it at once, and the timer no longer fires.
    awaitTask(model->togglePreviewNow());
    scheduler->advance(500ms);
    awaitTask(model->togglePreviewNow());
    EXPECT_FALSE(model->isPreviewing());
    // The count is three: one stop before each of the two plays, plus the explicit stop.
    EXPECT_EQ(engine.count("stop"), 3);
    awaitTask(model->togglePreviewNow());
    scheduler->advance(1900ms);
    // A new preview started 500 ms in would have been ended at 2000 ms by the old timer; after
    // 1900 ms it is still running, which shows the stopped preview's timer was dropped.
    EXPECT_TRUE(model->isPreviewing());
}

TEST_F(InlineLinkedAudioEditorModelTest, PreviewEdges) {
    const struct {
        const char* name;
        int clipMillis;  // 0: no waveform
        QString field;
        bool previewingAfter;
        QString played;
        bool previewingAtTheEnd;
    } cases[] = {
        {"at the end of the file: stopped at once", 3000, "3000", false, " 3000000 0.8", false},
        {"without a waveform: until pressed again", 0, "400", true, " 400000 0.8", true},
        {"a field that is no number plays from the file's offset", 3000, "abc", true, " 250000 0.8", false},
    };
    // Each case types into the offset field before toggling, with a stored offset of 250.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loader.clips[kPath] = clipOfMillis(c.clipMillis);
        setFile(250);
        engine.clearCalls();
        auto model = openLoaded();
        model->setOffsetText(c.field);
        awaitTask(model->togglePreviewNow());
        EXPECT_EQ(model->isPreviewing(), c.previewingAfter);
        EXPECT_TRUE(engine.calls().contains("playLinkedAudio " + kPath + c.played)) << engine.calls().join(", ").toStdString();
        // 100 s exceeds any clip here, so a preview still running afterwards has no end timer.
        scheduler->advance(100000ms);
        EXPECT_EQ(model->isPreviewing(), c.previewingAtTheEnd);
    }
}

TEST_F(InlineLinkedAudioEditorModelTest, APreviewThatFailsShowsTheErrorAndStops) {
    loader.clips[kPath] = clipOfMillis(3000);
    // The engine's failure text is appended to the message the user sees.
    engine.fail("playLinkedAudio", "no output");
    auto model = openLoaded();
    QStringList messages;
    QObject::connect(model.get(), &InlineLinkedAudioEditorModel::transientMessage, [&](const QString& text) { messages << text; });
    awaitTask(model->togglePreviewNow());
    EXPECT_FALSE(model->isPreviewing());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Could not preview linked audio: no output");
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "Failed to preview linked audio."));
}

TEST_F(InlineLinkedAudioEditorModelTest, IgnoresPressesWhileAPreviewStarts) {
    loader.clips[kPath] = clipOfMillis(3000);
    engine.delay("playLinkedAudio", 100);
    auto model = openLoaded();
    // Presses made while play is delayed by 100 ms are ignored rather than treated as stop, so
    // play is called once.
    model->togglePreview();
    model->togglePreview();
    model->togglePreview();
    scheduler->advance(100ms);
    EXPECT_EQ(engine.count("playLinkedAudio"), 1);
    EXPECT_TRUE(model->isPreviewing());
    model->togglePreview();  // now it stops
    // Stopping completes asynchronously, so the test waits for it with runUntil.
    ASSERT_TRUE(runUntil([&] { return !model->isPreviewing(); }));
}

TEST_F(InlineLinkedAudioEditorModelTest, UsesOnlyTheWaveformOfTheCurrentFile) {
    const QString other = QStringLiteral("/audio/b.wav");
    loader.clips[kPath] = clipOfMillis(3000);
    loader.clips[other] = clipOfMillis(5000);
    loader.delays[kPath] = 200;
    auto model = open();
    // The load for kPath takes 200 ms; the file is swapped before it ends.
    model->start();
    // The file is replaced while its waveform loads.
    target.song.linkedAudio = LinkedAudioFile{other, "b.wav", 0, 100, true};
    // refresh starts b.wav's load, which finishes first.
    model->refresh();
    ASSERT_TRUE(runUntil([&] { return model->hasWaveform(); }));
    scheduler->advance(200ms);
    // A predicate that is always false just pumps events for a bounded while, so the late kPath
    // load gets to deliver its result.
    runUntil([] { return false; }, 50);
    // The stale 3000 ms result must not replace b.wav's 5000 ms waveform; both files were
    // preloaded.
    EXPECT_EQ(model->waveform().value<LinkedAudioWaveformData>().durationMillis(), 5000);
    EXPECT_EQ(engine.count("preloadLinkedAudio"), 2);
}

TEST_F(InlineLinkedAudioEditorModelTest, WorkEndingAfterTheEditorIsGoneChangesNothing) {
    loader.clips[kPath] = clipOfMillis(3000);
    loader.delays[kPath] = 100;
    setFile(9000);  // would be clamped by the waveform
    engine.delay("initialize", 100);
    {
        // The model is destroyed while the 100 ms initialize and load are still pending.
        auto model = open();
        model->start();
    }
    scheduler->advance(100ms);
    runUntil([] { return false; }, 50);
    // After both finish, no offset clamp from 9000 to 3000 is written and no preload reaches the
    // engine.
    EXPECT_TRUE(target.calls.isEmpty());
    EXPECT_EQ(engine.count("preloadLinkedAudio"), 0);

    // A preview running when the editor goes is silenced.
    loader.delays.clear();
    setFile(1000);
    engine.clearCalls();
    {
        auto model = openLoaded();
        awaitTask(model->togglePreviewNow());
    }
    // Destroying a model that is previewing sends a final stop to the engine.
    EXPECT_EQ(engine.calls().last(), "stop");
}

TEST_F(InlineLinkedAudioEditorModelTest, SwitchesLiveModeKeepingTheRest) {
    loader.clips[kPath] = clipOfMillis(3000);
    setFile(1500);
    auto model = openLoaded();
    model->setPlayInLiveMode(false);
    // Turning live mode off changes only that flag; path, name, offset and volume stay as they
    // were.
    EXPECT_EQ(*target.song.linkedAudio, (LinkedAudioFile{kPath, "a.wav", 1500, 70, false}));
    EXPECT_FALSE(model->playInLiveMode());
    model->setPlayInLiveMode(false);
    // Setting the same value a second time schedules no further save.
    EXPECT_EQ(target.scheduledSaves(), 1);
}
