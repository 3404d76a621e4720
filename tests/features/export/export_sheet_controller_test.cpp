/*
 * Tests ExportSheetController on top of a real ExportController built from test doubles. A gated
 * song loader lets a test answer duration estimates in any order, the setlist loader and file
 * service always fail, and a virtual scheduler runs the sheet's deferred work only when the test
 * advances it. The fixture's mixer and metronome states feed the content options the sheet passes
 * to the engine. TearDown opens every gate and ends every run so that no suspended task outlives
 * the fixture.
 */
#include "features/export/export_sheet_controller.h"

#include "features/export/export_controller.h"

#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "fake_export_engine.h"
#include "support/await_task.h"
#include "support/temp_dir.h"
#include "support/virtual_ui_scheduler.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QMap>
#include <QPromise>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;
using namespace std::chrono_literals;

namespace {

// Answers each load only when the test opens its gate, so answers can come in any order.
class GatedSongLoader final : public SongExportSourceLoader {
public:
    QMap<QString, Song> songs;
    std::vector<std::shared_ptr<QPromise<void>>> gates;

    // Each call adds a new gate and waits on its future; the song is looked up only after the gate
    // opens, so removing a song before opening makes that load fail.
    QCoro::Task<Song> loadSong(QString id) override {
        auto gate = std::make_shared<QPromise<void>>();
        gate->start();
        gates.push_back(gate);
        QFuture<void> opened = gate->future();
        co_await opened;
        if (!songs.contains(id)) throw StateError("Song not found: " + id);
        Song song = songs.value(id);
        co_return song;
    }
    // Gates are indexed in the order the loads were made.
    void open(std::size_t index) { gates.at(index)->finish(); }
};

class NoSetlists final : public SetlistExportSourceLoader {
public:
    // The throw happens inside the coroutine, so it reaches whoever awaits the task rather than
    // the caller.
    QCoro::Task<Setlist> loadSetlist(QString id) override {
        throw StateError("Setlist not found: " + id);
        co_return Setlist{};
    }
};

class FailingFileService final : public ExportFileService {
public:
    int calls = 0;
    // Counts the calls so a test can check that a repeated save reached the service only once.
    QCoro::Task<void> saveExportedFile(QString, QString) override {
        ++calls;
        throw IoError(QStringLiteral("Disk full"));
        co_return;
    }
};

// With endBar 4 and 2 s a bar the song is 8 s without its count-in; song(2) gives 12 s with it.
Song song(int countInBars) {
    Song s;
    s.id = "s";
    s.title = "S";
    s.countInBars = countInBars;
    s.endBar = 4;  // 4/4 at 120: 2 s a bar
    return s;
}

struct ExportSheetTest : ::testing::Test {
    TempDir root;
    std::shared_ptr<VirtualUiScheduler> scheduler = std::make_shared<VirtualUiScheduler>();
    std::shared_ptr<FakeExportEngine> engine = std::make_shared<FakeExportEngine>();
    std::shared_ptr<GatedSongLoader> songs = std::make_shared<GatedSongLoader>();
    std::shared_ptr<FailingFileService> files = std::make_shared<FailingFileService>();
    std::shared_ptr<ExportController> controller = std::make_shared<ExportController>(ExportController::Services{
        .exportEngine = [this] { return engine; },
        .exportFileService = [this] { return files; },
        .songs = [this] { return songs; },
        .setlists = [] { return std::make_shared<NoSetlists>(); },
        .now = {},
        .temporaryRoot = root.path()});
    // The exported options take the first and third values, 33 and 44, as the first sheet test's
    // expectation shows.
    AudioMixerState mixer{33, 80, 44, 80};
    MetronomeScreenState metronome = MetronomeScreenState{}.copyWith({.clickSoundSet = ClickSoundSet::hype});
    CapturingLogSink logs;

    // Each sheet reads the mixer and metronome through callbacks, so a test can change them after
    // the sheet is made.
    std::unique_ptr<ExportSheetController> sheet(ExportSource source, QString title = "Show") {
        return std::make_unique<ExportSheetController>(
            ExportSheetController::Services{controller, [this] { return mixer; }, [this] { return metronome; }, scheduler},
            std::move(source), std::move(title));
    }

    // Answers every load and ends every run still waiting, so no suspended task outlives the test.
    void TearDown() override {
        // Only gates that are still waiting are finished; finishing one twice is avoided.
        for (const auto& gate : songs->gates) {
            if (!gate->future().isFinished()) gate->finish();
        }
        for (const auto& call : engine->calls) {
            if (!call.run->finished) call.run->end();
            call.run->releaseCancel();
        }
        // Lets the resumed tasks run, then runs whatever they queued on the virtual scheduler.
        runLoopFor(std::chrono::milliseconds(20));
        scheduler->advance(std::chrono::milliseconds(0));
    }

    // Runs an export of the sheet to ExportComplete with one file.
    void completeExport(ExportSheetController& s) {
        // No wait follows end(), so the controller must reach ExportComplete within that call.
        s.exportMp3();
        ASSERT_TRUE(runLoopUntil([&] { return !engine->calls.empty() && engine->calls.back().run->listened; }));
        QFile out(engine->calls.back().outputPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("ID3");
        out.close();
        engine->calls.back().run->end();
        ASSERT_TRUE(controller->state().as<ExportComplete>());
    }
};

}  // namespace

// Durations are truncated to whole seconds and never rolled into hours: 185.9 s gives "3m 5s" and
// 3600 s gives "60m 0s". Percent is floored, so 0.999 shows "99%".
TEST(ExportSheetText, DurationAndPercent) {
    EXPECT_EQ(ExportSheetController::formatDuration(0us), "Duration: 0m 0s");
    EXPECT_EQ(ExportSheetController::formatDuration(185'900'000us), "Duration: 3m 5s");
    EXPECT_EQ(ExportSheetController::formatDuration(3600s), "Duration: 60m 0s");
    EXPECT_EQ(ExportSheetController::formatPercent(0.0), "0%");
    EXPECT_EQ(ExportSheetController::formatPercent(0.999), "99%");
    EXPECT_EQ(ExportSheetController::formatPercent(1.0), "100%");
}

// Every toggle is switched off. Splitting yields cutOnManual only for a setlist; a song asked to
// split still gets singleFile.
TEST_F(ExportSheetTest, ExportTakesTheChoicesTheMixerAndTheClickKit) {
    const struct {
        const char* name;
        ExportSource source;
        bool split;
        ExportMp3Layout layout;
    } cases[] = {
        {"song, split asked for", SongExportSource{"s"}, true, ExportMp3Layout::singleFile},
        {"setlist, single file", SetlistExportSource{"l"}, false, ExportMp3Layout::singleFile},
        {"setlist, split", SetlistExportSource{"l"}, true, ExportMp3Layout::cutOnManual},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = sheet(c.source);
        EXPECT_EQ(s->isSetlist(), std::holds_alternative<SetlistExportSource>(c.source));
        EXPECT_FALSE(s->splitOnManual());
        s->setClickTrack(false);
        s->setSongAudio(false);
        s->setAudioCues(false);
        s->setCountIn(false);
        s->setSplitOnManual(c.split);
        s->exportMp3();
        // Calls build up across cases, so the wait looks for one whose source is this case's.
        ASSERT_TRUE(runLoopUntil([&] { return !engine->calls.empty() && engine->calls.back().source == c.source; }));
        const auto& call = engine->calls.back();
        EXPECT_EQ(call.layout, c.layout);
        EXPECT_EQ(call.options, (ExportContentOptions{false, false, false, false, ClickSoundSet::hype, 33, 44}));
        EXPECT_EQ(s->heading(), "Export Show");
        EXPECT_EQ(s->percentText(), "0%");
    }
}

// Opening a new sheet does not clear the earlier result at once; it changes to ExportIdle only on
// the scheduler's next turn.
TEST_F(ExportSheetTest, OpeningDropsTheEarlierResultOnTheNextTurn) {
    auto first = sheet(SongExportSource{"s"});
    completeExport(*first);
    first.reset();

    auto second = sheet(SongExportSource{"s"});
    second->open();
    EXPECT_TRUE(controller->state().as<ExportComplete>());
    scheduler->advance(0ms);
    EXPECT_EQ(controller->state(), ExportState(ExportIdle{}));
}

// Opening starts one load. Changing the click, audio, cue or split choices starts none, as the
// single gate after 10 ms shows; only the count-in starts another. The second answer, 8 s without
// the count-in, is shown, and the first one, 12 s with the count-in, arriving later, is dropped.
TEST_F(ExportSheetTest, TheNewestEstimateWinsAndOnlyCountInReloadsIt) {
    songs->songs.insert("s", song(2));
    auto s = sheet(SongExportSource{"s"});
    s->open();
    EXPECT_TRUE(s->estimating());
    EXPECT_EQ(s->durationText(), "Estimating duration...");
    s->setClickTrack(false);
    s->setSongAudio(false);
    s->setAudioCues(false);
    s->setSplitOnManual(true);
    runLoopFor(10ms);
    EXPECT_EQ(songs->gates.size(), 1u);

    s->setCountIn(false);
    runLoopUntil([&] { return songs->gates.size() == 2; });
    songs->open(1);
    EXPECT_TRUE(runLoopUntil([&] { return !s->estimating(); }));
    EXPECT_EQ(s->durationText(), "Duration: 0m 8s");
    songs->open(0);  // the older answer comes late: dropped
    runLoopFor(10ms);
    EXPECT_EQ(s->durationText(), "Duration: 0m 8s");

    // The third load fails once its gate opens, so the text becomes "Duration unavailable" and a
    // warning is logged.
    songs->songs.remove("s");
    s->setCountIn(true);
    runLoopUntil([&] { return songs->gates.size() == 3; });
    songs->open(2);
    EXPECT_TRUE(runLoopUntil([&] { return s->durationText() == "Duration unavailable"; }));
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "Duration estimate failed."));
}

// The second save() comes while the first is in flight, so the service sees one call. The failure
// sends one transient message, returns the controller to ExportIdle and keeps the choices, with
// the click track still on as it was.
TEST_F(ExportSheetTest, AFailedSaveGoesBackToTheOptionsWithItsMessage) {
    auto s = sheet(SongExportSource{"s"});
    completeExport(*s);
    std::vector<QString> messages;
    QObject::connect(s.get(), &ExportSheetController::transientMessage,
                     [&](const QString& text) { messages.push_back(text); });
    s->save();
    s->save();  // ignored while saving
    EXPECT_TRUE(runLoopUntil([&] { return !s->saving(); }));
    EXPECT_EQ(files->calls, 1);
    EXPECT_EQ(messages, std::vector<QString>{"Save failed: Disk full"});
    EXPECT_EQ(controller->state(), ExportState(ExportIdle{}));
    EXPECT_TRUE(logs.contains(LogLevel::Severe, "Save failed."));
    // The choices are kept.
    EXPECT_TRUE(s->clickTrack());
}
