// Cancelling an export at each of its phases: the awaited cancel ends the run with nothing of the
// running part left behind (no MP3, no temporary folder, no ffmpeg, no decode still running) and
// no event after it.
#include "core/export/core_export_engine_factory.h"
#include "core/export/process_ffmpeg_audio_export_client.h"
#include "core/files/run_on_worker.h"
#include "export_fakes.h"
#include "fake_ffmpeg.h"
#include "support/temp_dir.h"
#include "wait_outcome.h"

#include <QCoro/QCoroTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

using namespace orvanta;
using namespace orvanta::testing;
using namespace std::chrono_literals;

namespace {

// Loads each song after a short wait on the loop, as the database does.
class SlowSongLoader : public FakeSongLoader {
public:
    // The 30 ms wait on the event loop lets the resolving phase be caught with exactly one song
    // loaded, so a cancel can land before the second load.
    QCoro::Task<Song> loadSong(QString id) override {
        auto waiting = QCoro::sleepFor(30ms);  // awaited apart: gcc 12 mishandles co_await temporaries
        co_await std::move(waiting);
        auto loading = FakeSongLoader::loadSong(id);
        co_return co_await std::move(loading);
    }
};

// Stands in for long decodes: while `stall` is set each load works on a worker until its token is
// cancelled; a file named "bad.wav" fails after 30 ms instead.
class StallingLinkedAudioLoader : public LinkedAudioClipLoader {
public:
    // Read by every running worker loop; clearing it lets each load return at once.
    std::atomic<bool> stall{true};
    // started and ended count loads that began and loads that left the worker by return or by
    // throw, so equal counts mean no decode is still running.
    std::atomic<int> started{0};
    std::atomic<int> ended{0};
    // Counts loads whose token was already cancelled when their loop stopped.
    std::atomic<int> sawCancel{0};

    // The overload without a token delegates with a default-constructed token.
    QCoro::Task<ExportAudioClip> loadClip(LinkedAudioFile file) override {
        auto loading = loadClip(std::move(file), CancellationToken());
        co_return co_await std::move(loading);
    }

    QCoro::Task<ExportAudioClip> loadClip(LinkedAudioFile file, CancellationToken cancellation) override {
        // Whether the file is the bad one is decided once, from its path, when the lambda is made.
        auto work = [this, cancellation, bad = file.filePath.endsWith("bad.wav")] {
            ++started;
            const auto begun = std::chrono::steady_clock::now();
            // The loop ends when stall is cleared, the token is cancelled, or 10 s pass; with
            // stall false it never runs, so even "bad.wav" then loads fine.
            while (stall && !cancellation.isCancelled() && std::chrono::steady_clock::now() - begun < 10s) {
                // ended is bumped before the throw so the failing load still balances started.
                if (bad && std::chrono::steady_clock::now() - begun > 30ms) {
                    ++ended;
                    throw FormatError(QStringLiteral("Could not decode audio file \"bad.wav\": broken"));
                }
                std::this_thread::sleep_for(1ms);
            }
            // Adds one only when the token was cancelled; the bool converts to 0 or 1.
            sawCancel += cancellation.isCancelled();
            ++ended;
            // Counting happens first so a cancelled load is recorded as ended before it throws.
            cancellation.throwIfCancelled();
            return impulseClip(0.1f);
        };
        // The spin runs on a worker thread so the event loop stays free to deliver the cancel.
        auto decoding = runOnWorker(std::move(work));
        co_return co_await std::move(decoding);
    }
};

// What one subscription saw; ended is set by either the error or the completion callback, and a
// clean cancel must leave it false.
struct Observed {
    std::vector<double> progress;
    QString error;
    bool ended = false;
};

class CancelFixture : public ::testing::Test {
protected:
    // The fake ffmpeg records its own pid next to the script, writes "mp3" to its last argument
    // with any "file:" prefix removed, then execs sleep so the same pid keeps the encode running
    // until it is killed.
    CancelFixture() {
        writeFakeFfmpegScript(bin.path(), QStringLiteral(
            "echo $$ > \"$(dirname \"$0\")/pid\"; out=\"${@: -1}\"; out=\"${out#file:}\"; printf 'mp3' > \"$out\"\n"
            "exec sleep 30\n"));
        Setlist setlist;
        setlist.id = "L";
        for (const char* id : {"A", "B", "C"}) {
            // Song B's file is named "bad.wav", which makes its stalling decode fail; the WAV
            // files are created empty.
            const QString file = root.filePath(QStringLiteral("%1.wav").arg(id == QStringLiteral("B") ? "bad" : id));
            QFile(file).open(QIODevice::WriteOnly);
            Song song = plainSong(id, 120, 30);  // a minute of audio each
            song.linkedAudio = LinkedAudioFile{file, id, 0, 80, true};
            songs->songs[id] = song;
            setlist.items.push_back(item(id, id));
        }
        setlists->setlists["L"] = setlist;
    }

    // Enables only the listed songs, builds a fresh client and engine, and starts a single-file
    // export of setlist L; observed is captured by reference, so it must outlive the run.
    ExportRun start(const QStringList& items, Observed& observed) {
        Setlist& setlist = setlists->setlists["L"];
        for (auto& i : setlist.items) i.playbackEnabled = items.contains(i.songId);
        auto client = std::make_shared<ProcessFfmpegAudioExportClient>(
            ProcessFfmpegAudioExportClient::Config{.searchPaths = {bin.path()}, .killGrace = 500ms});
        engine = CoreExportEngineFactory::create({.songLoader = songs,
                                                  .setlistLoader = setlists,
                                                  .linkedAudioClipLoader = loader,
                                                  .clickSoundClipLoader = std::make_shared<ImpulseClickLoader>(),
                                                  .ffmpegClient = client,
                                                  .temporaryRoot = root.path()});
        ExportRun run = engine->exportToMp3(SetlistExportSource{"L"}, {}, ExportMp3Layout::singleFile, out(), {});
        // Stored in the fixture so the subscription stays alive after start returns; each call
        // replaces the previous one.
        subscription = run.progress().subscribe([&observed](double v) { observed.progress.push_back(v); },
                                                [&observed](std::exception_ptr e) {
                                                    observed.error = errorText(e);
                                                    observed.ended = true;
                                                },
                                                [&observed] { observed.ended = true; });
        return run;
    }

    QString out() const { return root.filePath("Gig.mp3"); }

    // The running part left nothing behind, and nothing arrives after the cancel.
    void expectCleanEnd(const ExportRun& run, Observed& observed, const char* phase) {
        SCOPED_TRACE(phase);
        EXPECT_TRUE(run.isFinished());
        EXPECT_FALSE(QFileInfo::exists(out()));
        EXPECT_TRUE(entriesWithPrefix(root.path(), "orvanta_export_").isEmpty());
        // Equal counts show that every decode that started has ended by the time the cancel
        // completes.
        EXPECT_EQ(loader->started.load(), loader->ended.load());
        const auto seen = observed.progress.size();
        // Runs the loop for 50 ms so any late progress, error or completion would have time to
        // arrive.
        runLoopFor(50ms);
        EXPECT_EQ(observed.progress.size(), seen);
        EXPECT_FALSE(observed.ended);
    }

    TempDir root;
    TempDir bin;
    std::shared_ptr<SlowSongLoader> songs = std::make_shared<SlowSongLoader>();
    std::shared_ptr<FakeSetlistLoader> setlists = std::make_shared<FakeSetlistLoader>();
    std::shared_ptr<StallingLinkedAudioLoader> loader = std::make_shared<StallingLinkedAudioLoader>();
    std::shared_ptr<ExportEngine> engine;
    Subscription subscription;
};

// Matches the value exactly, with no tolerance.
bool has(const std::vector<double>& values, double value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

TEST_F(CancelFixture, CancelAtEachPhaseEndsTheRunWithNothingLeft) {
    struct Phase {
        const char* name;
        bool stallDecodes;
        std::function<bool(const Observed&)> reached;
    };
    const QString pidFile = bin.filePath("pid");
    // Each phase is spotted by its own sign: one loaded song, both enabled decodes started while
    // stalling, the 0.15 mark, a second progress value, or a pid in the file.
    const std::vector<Phase> phases{
        {"resolving", false, [&](const Observed&) { return songs->loaded.size() == 1; }},
        {"decoding", true, [&](const Observed&) { return loader->started == 2; }},
        {"rendering", false, [](const Observed& o) { return has(o.progress, 0.15); }},
        {"writing the WAV", false, [](const Observed& o) { return o.progress.size() >= 2; }},
        // The script's redirection makes the file before its pid is in it: wait for the pid.
        {"encoding", false, [&](const Observed&) { return QFileInfo(pidFile).size() > 0; }},
    };
    // B is left disabled here, so no decode fails and only the cancel can end the run.
    for (const auto& phase : phases) {
        SCOPED_TRACE(phase.name);
        // The pid file and loaded list are reset so one phase's leftovers do not satisfy the next
        // phase's predicate.
        QFile::remove(pidFile);
        songs->loaded.clear();
        loader->stall = phase.stallDecodes;
        Observed observed;
        ExportRun run = start({"A", "C"}, observed);
        // Generous: a sanitizer build on a busy machine takes many seconds to reach the encode.
        ASSERT_TRUE(runLoopUntil([&] { return phase.reached(observed); }, 60s));
        // The cancel is awaited; finished means it completed rather than failing or hanging.
        EXPECT_TRUE(waitOutcome(run.cancel()).finished);
        expectCleanEnd(run, observed, phase.name);
        // Only the stalled decodes wait on their token, so both A and C must have seen it
        // cancelled.
        if (phase.stallDecodes) EXPECT_EQ(loader->sawCancel.load(), 2);
        // An empty file: the script was stopped before it wrote its pid.
        if (QFileInfo(pidFile).size() > 0) {
            QFile file(pidFile);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const pid_t pid = file.readAll().trimmed().toInt();
            ASSERT_GT(pid, 0);
            // Signal 0 only checks whether the process exists; a nonzero result means the recorded
            // pid is gone.
            EXPECT_NE(::kill(pid, 0), 0) << "ffmpeg is still running";
        }
    }
}

TEST_F(CancelFixture, CancelTwiceAndAfterCompletion) {
    Observed observed;
    ExportRun run = start({"A", "C"}, observed);
    ASSERT_TRUE(runLoopUntil([&] { return loader->started == 2; }));
    // Both cancels are requested before either is awaited, and each must still finish.
    auto first = run.cancel();
    auto second = run.cancel();
    EXPECT_TRUE(waitOutcome(std::move(first)).finished);
    EXPECT_TRUE(waitOutcome(std::move(second)).finished);
    expectCleanEnd(run, observed, "twice");

    // A finished run: cancelling changes nothing, the file stays.
    writeFakeFfmpegScript(bin.path(), QStringLiteral(
        "out=\"${@: -1}\"; out=\"${out#file:}\"; printf 'mp3' > \"$out\"\n"));
    loader->stall = false;
    Observed done;
    ExportRun finished = start({"A"}, done);
    ASSERT_TRUE(runLoopUntil([&] { return done.ended; }, 20s));
    // A finished export's last progress value is exactly 1.0.
    ASSERT_EQ(done.progress.back(), 1.0);
    // Cancelling a finished run still completes, and the written MP3 stays.
    EXPECT_TRUE(waitOutcome(finished.cancel()).finished);
    EXPECT_TRUE(QFileInfo::exists(out()));
}

// stall starts true in a new fixture, so A and C spin until cancelled while B fails after 30 ms;
// its error ends the export, and the other two decodes each see the cancel, giving sawCancel of 2.
TEST_F(CancelFixture, OneFailingDecodeStopsTheOthersAndEndsTheExportWithItsError) {
    Observed observed;
    ExportRun run = start({"A", "B", "C"}, observed);
    ASSERT_TRUE(runLoopUntil([&] { return observed.ended; }, 20s));
    EXPECT_EQ(observed.error, "Could not decode audio file \"bad.wav\": broken");
    EXPECT_EQ(loader->started.load(), 3);
    EXPECT_EQ(loader->ended.load(), 3);
    EXPECT_EQ(loader->sawCancel.load(), 2);
    EXPECT_TRUE(run.isFinished());
    EXPECT_FALSE(QFileInfo::exists(out()));
}
