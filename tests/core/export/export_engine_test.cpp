/*
 * Exercises the export engine built by the factory with fake song, setlist and clip loaders and
 * with fake or script-backed ffmpeg clients. The tests cover numbered part paths, the progress
 * values each layout reports, a single warnings callback, a failure in a middle part, empty input,
 * an awaited cancel, and how the progress stream keeps its run alive and replays the outcome to
 * late listeners. RunResult collects what one subscription and the warnings callback saw.
 */
#include "core/export/core_export_engine_factory.h"
#include "core/export/export_engine.h"
#include "core/export/process_ffmpeg_audio_export_client.h"
#include "export_fakes.h"
#include "fake_ffmpeg.h"
#include "support/temp_dir.h"
#include "wait_outcome.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;
using namespace std::chrono_literals;
using Type = SetlistTransitionStepType;

namespace {

// Fails the nth run (1-based) with ffmpeg's output; every other run succeeds.
class FailingNthClient : public FakeFfmpegClient {
public:
    explicit FailingNthClient(int n) : n_(n) {}
    QCoro::Task<FfmpegTranscodeResult> execute(QStringList arguments, FfmpegRunOptions options) const override {
        // calls.size() is the number of earlier runs, so the nth call fails; n of 0 never matches,
        // and the failing call is still recorded.
        if (static_cast<int>(calls.size()) + 1 == n_) {
            calls.push_back(arguments);
            QFile(outputPathOf(arguments)).open(QIODevice::WriteOnly);  // ffmpeg's truncated output
            co_return FfmpegTranscodeFailure{QStringLiteral("No space left on device"), {}};
        }
        auto run = FakeFfmpegClient::execute(arguments, options);
        co_return co_await std::move(run);
    }

private:
    int n_;
};

struct RunResult {
    std::vector<double> progress;
    QStringList warnings;
    // warnings keeps only the last list, while warningCalls counts every callback.
    int warningCalls = 0;
    QString error;
    bool done = false;
};

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        // Each song is one 4/4 bar at 120 bpm, two seconds long.
        for (const char* id : {"A", "B", "C"}) songs->songs[id] = plainSong(id, 120, 1);
    }

    // Every engine gets a linked audio loader that returns a one-frame 0.1 impulse and the impulse
    // click loader.
    std::shared_ptr<ExportEngine> engine(std::shared_ptr<const FfmpegAudioExportClient> client) {
        return CoreExportEngineFactory::create({.songLoader = songs,
                                                .setlistLoader = setlists,
                                                .linkedAudioClipLoader = std::make_shared<FixedLinkedAudioLoader>(impulseClip(0.1f)),
                                                .clickSoundClipLoader = std::make_shared<ImpulseClickLoader>(),
                                                .ffmpegClient = std::move(client),
                                                .temporaryRoot = root.path()});
    }

    void addSetlist(std::vector<SetlistItem> items) {
        Setlist setlist;
        setlist.id = "L";
        setlist.items = std::move(items);
        setlists->setlists["L"] = setlist;
    }

    // Waits on the loop until the completion callback sets done; error stays empty unless the
    // error callback fires.
    RunResult run(IExportEngine& e, ExportSource source, ExportMp3Layout layout, const QString& out) {
        RunResult result;
        ExportRun exportRun = e.exportToMp3(source, {}, layout, out, [&](const QStringList& w) {
            result.warnings = w;
            ++result.warningCalls;
        });
        auto subscription = exportRun.progress().subscribe([&](double v) { result.progress.push_back(v); },
                                                           [&](std::exception_ptr error) { result.error = errorText(error); },
                                                           [&] { result.done = true; });
        EXPECT_TRUE(runLoopUntil([&] { return result.done; }));
        return result;
    }

    TempDir root;
    std::shared_ptr<FakeSongLoader> songs = std::make_shared<FakeSongLoader>();
    std::shared_ptr<FakeSetlistLoader> setlists = std::make_shared<FakeSetlistLoader>();
};

}  // namespace

// Parts get a "_partNN" suffix padded to the digit count of count but at least two digits, so
// count 3 gives 01 and count 120 gives 001; a path without ".mp3" gets it appended, leaving a dot
// in the folder name alone, and count 1 or singleFile returns the path unchanged.
TEST(ExportEnginePartFilePath, NumbersPartsBesideTheOutputPath) {
    struct Case {
        QString path;
        int index, count;
        ExportMp3Layout layout;
        QString expected;
    };
    const auto split = ExportMp3Layout::cutOnManual;
    for (const auto& c : std::vector<Case>{
             {"/out/Gig.mp3", 0, 3, split, "/out/Gig_part01.mp3"},
             {"/out/Gig.mp3", 2, 3, split, "/out/Gig_part03.mp3"},
             {"/live.sets/Gig", 1, 3, split, "/live.sets/Gig_part02.mp3"},
             {"/out/Gig.mp3", 0, 120, split, "/out/Gig_part001.mp3"},
             {"/out/Gig.mp3", 119, 120, split, "/out/Gig_part120.mp3"},
             {"/out/Gig.mp3", 0, 1, split, "/out/Gig.mp3"},
             {"/out/Gig.mp3", 1, 3, ExportMp3Layout::singleFile, "/out/Gig.mp3"},
         }) {
        EXPECT_EQ(ExportEngine::partFilePath(c.path, c.index, c.count, c.layout), c.expected);
    }
}

// 0.15 and 0.45 are fixed marks; ffmpeg's 1 s statistic over the 2 s song is half the encode, so
// 0.45 + 0.55 × 0.5 = 0.725, then 1.0 at the end.
TEST_F(EngineFixture, SingleSongReportsRenderMarkStatisticsAndEndsAtOne) {
    auto client = std::make_shared<FakeFfmpegClient>(FakeFfmpegClient::Script{.statistics = {1s}});
    const QString out = root.filePath("song.mp3");
    const auto result = run(*engine(client), SongExportSource{"A"}, ExportMp3Layout::cutOnManual, out);
    EXPECT_EQ(result.error, QString());
    ASSERT_EQ(result.progress.size(), 4u);
    EXPECT_DOUBLE_EQ(result.progress[0], 0.15);
    EXPECT_DOUBLE_EQ(result.progress[1], 0.45);
    EXPECT_DOUBLE_EQ(result.progress[2], 0.45 + 0.55 * 0.5);
    EXPECT_EQ(result.progress[3], 1.0);
    EXPECT_EQ(outputPathOf(client->calls.at(0)), out);
    EXPECT_EQ(result.warningCalls, 0);
}

// Both items use song V, so its voice cue shows up twice, yet the warning is reported once.
TEST_F(EngineFixture, SplitSetlistWritesNumberedPartsWithProgressAndWarningsOnce) {
    const AudioCue voice{AudioCueType::voice, QStringLiteral("Go"), {}, {}, {}, 100};
    Song withVoice = plainSong("V", 120, 1);
    withVoice.songEvents = {SongEvent{"e", 1, "x", voice, 0}};
    songs->songs["V"] = withVoice;
    addSetlist({item("a", "V"), item("b", "V", {step(Type::manual)})});
    auto client = std::make_shared<FakeFfmpegClient>();
    const auto two = run(*engine(client), SetlistExportSource{"L"}, ExportMp3Layout::cutOnManual, root.filePath("Gig.mp3"));
    // With two parts each gets half of render 0.3 and encode 0.55: 0.15, +0.15 = 0.3, +0.275 =
    // 0.575, +0.15 = 0.725, +0.275 = 1.0; this fake sends no statistics, so there are no values in
    // between.
    const std::vector<double> expected{0.15, 0.3, 0.575, 0.725, 1.0};
    ASSERT_EQ(two.progress.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(two.progress[i], expected[i], 1e-12);
    EXPECT_EQ(two.progress.back(), 1.0);
    EXPECT_EQ(two.warningCalls, 1);
    EXPECT_EQ(two.warnings, QStringList{ExportProjectSourceResolver::kVoiceCueWarning});

    // Two manual steps split three items into three parts, each of which must be written and
    // non-empty.
    addSetlist({item("a", "A"), item("b", "B", {step(Type::manual)}), item("c", "C", {step(Type::manual)})});
    const auto three = run(*engine(client), SetlistExportSource{"L"}, ExportMp3Layout::cutOnManual, root.filePath("Gig.mp3"));
    EXPECT_EQ(three.progress.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(three.progress.begin(), three.progress.end()));
    for (const char* name : {"Gig_part01.mp3", "Gig_part02.mp3", "Gig_part03.mp3"})
        EXPECT_GT(QFileInfo(root.filePath(name)).size(), 0) << name;
}

// The second ffmpeg run fails after leaving a truncated file; the engine keeps part one, removes
// part two's file and its temporary folder, and never calls ffmpeg a third time.
TEST_F(EngineFixture, FailureAtPartTwoKeepsPartOneAndNeverRendersPartThree) {
    addSetlist({item("a", "A"), item("b", "B", {step(Type::manual)}), item("c", "C", {step(Type::manual)})});
    auto client = std::make_shared<FailingNthClient>(2);
    const auto result = run(*engine(client), SetlistExportSource{"L"}, ExportMp3Layout::cutOnManual, root.filePath("Gig.mp3"));
    // The engine prefixes ffmpeg's own output with "FFmpeg MP3 export failed: ".
    EXPECT_EQ(result.error, "FFmpeg MP3 export failed: No space left on device");
    EXPECT_EQ(client->calls.size(), 2u);
    EXPECT_TRUE(QFileInfo::exists(root.filePath("Gig_part01.mp3")));
    EXPECT_FALSE(QFileInfo::exists(root.filePath("Gig_part02.mp3")));
    // With three parts each is worth about 0.283, so a run stopped inside part two stays below
    // 0.75.
    EXPECT_LT(result.progress.back(), 0.75);
    EXPECT_TRUE(entriesWithPrefix(root.path(), "orvanta_export_").isEmpty());
}

TEST_F(EngineFixture, NothingToRenderFailsBeforeFfmpegRuns) {
    // The only item is disabled, leaving nothing to render in either layout.
    addSetlist({item("a", "A", {}, false)});
    auto client = std::make_shared<FakeFfmpegClient>();
    for (auto layout : {ExportMp3Layout::singleFile, ExportMp3Layout::cutOnManual}) {
        const auto result = run(*engine(client), SetlistExportSource{"L"}, layout, root.filePath("x.mp3"));
        EXPECT_EQ(result.error, ExportEngine::kNoProjectsMessage);
        EXPECT_TRUE(result.progress.empty());
    }
    EXPECT_TRUE(client->calls.empty());
    // A song the loader lacks fails with the loader's StateError text.
    const auto missing = run(*engine(client), SongExportSource{"gone"}, ExportMp3Layout::singleFile, root.filePath("x.mp3"));
    EXPECT_EQ(missing.error, "Song not found: gone");
}

// Cancel stops the running ffmpeg, removes that part's MP3 and folder, keeps earlier parts,
// and completes only after all that.
TEST_F(EngineFixture, AwaitedCancelCleansUpTheRunningPart) {
    TempDir bin;
    // The script writes every part, but for part02 it first drops a "second" marker and then
    // sleeps, so the cancel lands during that part's encode.
    writeFakeFfmpegScript(bin.path(), QStringLiteral(
        "out=\"${@: -1}\"; out=\"${out#file:}\"; printf 'mp3' > \"$out\"\n"
        "case \"$out\" in *part02*) touch \"$(dirname \"$0\")/second\"; sleep 30;; esac\n"));
    addSetlist({item("a", "A"), item("b", "B", {step(Type::manual)})});
    auto client = std::make_shared<ProcessFfmpegAudioExportClient>(
        ProcessFfmpegAudioExportClient::Config{.searchPaths = {bin.path()}, .killGrace = 500ms});
    auto e = engine(client);
    std::vector<double> progress;
    bool ended = false;
    ExportRun exportRun = e->exportToMp3(SetlistExportSource{"L"}, {}, ExportMp3Layout::cutOnManual,
                                         root.filePath("Gig.mp3"), {});
    auto subscription = exportRun.progress().subscribe([&](double v) { progress.push_back(v); },
                                                       [&](auto) { ended = true; }, [&] { ended = true; });
    ASSERT_TRUE(runLoopUntil([&] { return QFileInfo::exists(bin.filePath("second")); }));
    // The count is taken before the cancel so later arrivals can be detected.
    const auto seen = progress.size();
    const auto cancelled = waitOutcome(exportRun.cancel());
    EXPECT_TRUE(cancelled.finished);
    EXPECT_TRUE(exportRun.isFinished());
    EXPECT_TRUE(QFileInfo::exists(root.filePath("Gig_part01.mp3")));
    EXPECT_FALSE(QFileInfo::exists(root.filePath("Gig_part02.mp3")));
    EXPECT_TRUE(entriesWithPrefix(root.path(), "orvanta_export_").isEmpty());
    runLoopFor(50ms);
    EXPECT_EQ(progress.size(), seen);  // nothing after the cancel
    EXPECT_FALSE(ended);
}

// What a caller holds decides nothing: a stream kept without its run still runs the export,
// and a listener that comes after the end hears how it ended, never a bare success.
TEST_F(EngineFixture, TheProgressStreamHoldsItsRunAndALateListenerHearsTheOutcome) {
    struct Case {
        const char* what;
        int failingRun;  // 0: none
        QString error;
    };
    for (const auto& c : {Case{"success", 0, QString()},
                          Case{"failure", 1, "FFmpeg MP3 export failed: No space left on device"}}) {
        SCOPED_TRACE(c.what);
        // failingRun of 0 makes every run succeed.
        auto client = std::make_shared<FailingNthClient>(c.failingRun);
        auto e = engine(client);
        const QString out = root.filePath(QStringLiteral("%1.mp3").arg(c.what));
        Stream<double> progress = e->exportToMp3(SongExportSource{"A"}, {}, ExportMp3Layout::singleFile, out, {})
                                      .progress();  // the run itself is dropped here
        RunResult first;
        {
            auto subscription = progress.subscribe([&](double v) { first.progress.push_back(v); },
                                                   [&](std::exception_ptr error) { first.error = errorText(error); },
                                                   [&] { first.done = true; });
            ASSERT_TRUE(runLoopUntil([&] { return first.done; }));
        }
        EXPECT_EQ(client->calls.size(), 1u);
        EXPECT_EQ(first.error, c.error);
        // Only a successful run leaves a non-empty output file.
        EXPECT_EQ(QFileInfo(out).size() > 0, c.error.isEmpty());
        if (c.error.isEmpty()) {
            EXPECT_EQ(first.progress.back(), 1.0);
        }

        RunResult late;
        // The late listener is told the outcome at once, without running the loop.
        auto again = progress.subscribe([&](double v) { late.progress.push_back(v); },
                                        [&](std::exception_ptr error) { late.error = errorText(error); },
                                        [&] { late.done = true; });
        EXPECT_TRUE(late.done);
        EXPECT_EQ(late.error, c.error);
        EXPECT_EQ(client->calls.size(), 1u);  // nothing runs twice
    }
}

// The cancel is awaited before the loop has run the export, so ffmpeg is never called.
TEST_F(EngineFixture, AListenerAfterACancelBeforeTheStartHearsTheCancel) {
    auto client = std::make_shared<FakeFfmpegClient>();
    ExportRun exportRun = engine(client)->exportToMp3(SongExportSource{"A"}, {}, ExportMp3Layout::singleFile,
                                                      root.filePath("never.mp3"), {});
    EXPECT_TRUE(waitOutcome(exportRun.cancel()).finished);
    QString error;
    bool done = false;
    auto subscription = exportRun.progress().subscribe([](double) {}, [&](std::exception_ptr e) { error = errorText(e); },
                                                       [&] { done = true; });
    EXPECT_TRUE(done);
    // A listener that subscribes after the cancel gets the cancel as an error, not a bare
    // completion.
    EXPECT_EQ(error, "MP3 export was cancelled.");
    EXPECT_TRUE(client->calls.empty());
}
