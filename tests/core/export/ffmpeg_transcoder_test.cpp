/*
 * Tests of the MP3 export path. They cover the ffmpeg helpers that quote paths, build failure
 * messages and move error lines ahead of ffmpeg's stream banner. They also cover the transcoder,
 * which writes a WAV into an orvanta_export_ folder under its root, runs ffmpeg through a client
 * and reports progress, and the process client, which runs a real executable found through search
 * paths. The in-process fake drives the transcoder's logic without a child process. Shell scripts
 * written as "ffmpeg" into temporary folders stand in for the binary where a real process matters.
 * Runs are awaited through waitOutcome, so a thrown error becomes text.
 */
#include "core/export/ffmpeg_audio_export_transcoder.h"
#include "core/export/ffmpeg_helpers.h"
#include "core/export/process_ffmpeg_audio_export_client.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "fake_ffmpeg.h"
#include "wait_outcome.h"
#include "support/small_tmpfs.h"
#include "support/temp_dir.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;
using namespace std::chrono_literals;

namespace {

// Samples are interleaved stereo, so there are frames * 2 floats. Duration is frames at 44100 Hz
// in microseconds, multiplied before dividing: 4 * 44100 frames give 176400 * 1'000'000 / 44100 =
// 4'000'000 µs, exactly 4 s.
RenderedAudioBuffer stereoBuffer(std::size_t frames, float value = 0.25f) {
    RenderedAudioBuffer buffer;
    buffer.samples = std::make_shared<const RenderedSamples>(frames * 2, value);
    buffer.duration = std::chrono::microseconds(static_cast<long long>(frames) * 1'000'000 / 44100);
    return buffer;
}

struct Outcome {
    std::vector<double> progress;
    QString error;  // empty: ended normally
};

// Awaits the whole run, collecting every value sent to the progress listener. The error text stays
// empty when the task did not throw.
Outcome runTranscode(const FfmpegAudioExportTranscoder& transcoder, RenderedAudioBuffer buffer, const QString& out,
                     std::shared_ptr<ExportCancellation> cancellation = {}) {
    Outcome outcome;
    const auto result = waitOutcome(transcoder.run(
        std::move(buffer), out, [&](double p) { outcome.progress.push_back(p); }, cancellation));
    outcome.error = result.error.value_or(QString());
    return outcome;
}

}  // namespace

TEST(FfmpegHelpers, QuotesPathsAndBuildsFailureMessages) {
    // The path is wrapped in double quotes and the inner quote is escaped with a backslash. The
    // Windows backslashes and the space are kept as they are.
    EXPECT_EQ(ffmpegQuotedPath(QStringLiteral("C:\\A B\\x\"y.wav")), QStringLiteral("\"C:\\A B\\x\\\"y.wav\""));
    struct Case {
        std::optional<QString> output, trace;
        QString expected;
    };
    // Output is trimmed ("  err  " becomes "err") and joined to the trace with " | ". Either one
    // alone follows a colon. When both are absent or blank, the message ends with a full stop
    // instead.
    for (const auto& c : std::vector<Case>{
             {QStringLiteral("  err  "), QStringLiteral("trace"), QStringLiteral("FFmpeg MP3 export failed: err | trace")},
             {QStringLiteral(" \n "), std::nullopt, QStringLiteral("FFmpeg MP3 export failed.")},
             {std::nullopt, std::nullopt, QStringLiteral("FFmpeg MP3 export failed.")},
             {std::nullopt, QStringLiteral("t"), QStringLiteral("FFmpeg MP3 export failed: t")},
         }) {
        EXPECT_EQ(ffmpegFailureMessage(FfmpegTranscodeFailure{c.output, c.trace}, QStringLiteral("FFmpeg MP3 export")),
                  c.expected);
    }
}

TEST(FfmpegHelpers, PutsWhyFfmpegFailedBeforeItsStreamBanner) {
    const QString fullDisk = QStringLiteral(
        "Input #0, wav, from 'file:/t/input.wav':\n"
        "  Duration: 00:00:01.00, bitrate: 1411 kb/s\n"
        "Stream mapping:\n"
        "  Stream #0:0 -> #0:0 (pcm_s16le (native) -> mp3 (libmp3lame))\n"
        "Output #0, mp3, to 'file:/m/out.mp3':\n"
        "size=       1kB time=00:00:00.00 bitrate=N/A speed=   0x    \rError writing trailer of file:/m/out.mp3: "
        "No space left on device\n"
        "video:0kB audio:24kB subtitle:0kB\n"
        "Error closing file file:/m/out.mp3: No space left on device\n");
    struct Case {
        QString output;
        QString firstLine;
        bool writeError;
    };
    // In the full-disk log the write error follows a carriage return on the progress line, yet it
    // must become the first line and count as a write error. Invalid input data is moved first but
    // is not a write error. A single line stays as it is.
    for (const auto& c : std::vector<Case>{
             {fullDisk, "Error writing trailer of file:/m/out.mp3: No space left on device", true},
             {"Input #0, wav, from 'x':\n  Duration: N/A\nx: Invalid data found when processing input\n",
              "x: Invalid data found when processing input", false},
             {"Disk full\n", "Disk full", false},  // nothing to move: as it is
             {"Input #0, wav, from 'x':\n", "Input #0, wav, from 'x':", false},
         }) {
        SCOPED_TRACE(c.firstLine.toStdString());
        const QString reordered = ffmpegErrorsFirst(c.output);
        EXPECT_EQ(reordered.section(QLatin1Char('\n'), 0, 0), c.firstLine);
        EXPECT_EQ(ffmpegReportsAWriteError(c.output), c.writeError);
        // For multi-line output, the banner is kept after the reordering, not dropped.
        if (c.output.count(QLatin1Char('\n')) > 1) {
            EXPECT_TRUE(reordered.contains(QLatin1String("Input #0")));
        }
    }
    // With two error lines, both move ahead in their original order.
    EXPECT_EQ(ffmpegErrorsFirst(fullDisk).section(QLatin1Char('\n'), 1, 1),
              "Error closing file file:/m/out.mp3: No space left on device");
}

TEST(FfmpegAudioExportTranscoder, BuildsTheMp3ArgumentListWithFileProtocolPaths) {
    // Both paths carry "file:", so a name starting with "-" such as "-x.mp3" cannot be read as an
    // option. "-vn" drops any video stream.
    EXPECT_EQ(FfmpegAudioExportTranscoder::mp3Arguments(QStringLiteral("/t/in.wav"), QStringLiteral("/o/-x.mp3")),
              (QStringList{"-nostdin", "-hide_banner", "-y", "-i", "file:/t/in.wav", "-vn", "-codec:a", "libmp3lame",
                           "-b:a", "192000", "file:/o/-x.mp3"}));
}

TEST(FfmpegAudioExportTranscoder, SendsRisingStatisticsBelowOneThenOneAfterTheFileIsFound) {
    TempDir root;
    auto client = std::make_shared<FakeFfmpegClient>(
        FakeFfmpegClient::Script{.statistics = {2s, 1s, 3s, 4s, 5s}});
    FfmpegAudioExportTranscoder transcoder(client, root.path());
    auto buffer = stereoBuffer(4 * 44100);
    ASSERT_EQ(buffer.duration, 4s);
    const Outcome outcome = runTranscode(transcoder, buffer, root.filePath("out.mp3"));
    EXPECT_EQ(outcome.error, QString());
    // Against the 4 s buffer, 2s gives 0.5. 1s does not rise above it and is dropped. 3s gives
    // 0.75. 4s and 5s would reach or pass one and are withheld. The single 1.0 comes only once the
    // output file has been checked.
    EXPECT_EQ(outcome.progress, (std::vector<double>{0.5, 0.75, 1.0}));
    // The temporary export folder is removed after a successful run.
    EXPECT_TRUE(entriesWithPrefix(root.path(), "orvanta_export_").isEmpty());
    EXPECT_GT(QFileInfo(root.filePath("out.mp3")).size(), 0);
}

TEST(FfmpegAudioExportTranscoder, ZeroLengthBufferSendsNoStatisticFraction) {
    TempDir root;
    auto client = std::make_shared<FakeFfmpegClient>(FakeFfmpegClient::Script{.statistics = {1s, 2s}});
    FfmpegAudioExportTranscoder transcoder(client, root.path());
    const Outcome outcome = runTranscode(transcoder, stereoBuffer(0), root.filePath("out.mp3"));
    // A zero duration leaves no fraction to compute, so the statistics send nothing and only the
    // final 1.0 arrives.
    EXPECT_EQ(outcome.progress, (std::vector<double>{1.0}));
}

TEST(FfmpegAudioExportTranscoder, EveryFailureEndsWithItsTextAndLeavesNoFolderOrPartialFile) {
    struct Case {
        const char* name;
        FakeFfmpegClient::Script script;
        QString expected;
    };
    TempDir root;
    const QString out = root.filePath("sub/dir/out.mp3");
    // A failure result is wrapped in the "FFmpeg MP3 export failed" text. A cancelled result gives
    // the cancel text. A reported success is still a failure when the output is missing or empty,
    // and the message names the output path.
    const std::vector<Case> cases{
        {"exit non-zero", {.result = FfmpegTranscodeFailure{QStringLiteral("No space left on device"), {}}},
         QStringLiteral("FFmpeg MP3 export failed: No space left on device")},
        {"exit non-zero, blank output", {.result = FfmpegTranscodeFailure{}},
         QStringLiteral("FFmpeg MP3 export failed.")},
        {"cancelled", {.result = FfmpegTranscodeCancelled{}}, QStringLiteral("MP3 export was cancelled.")},
        {"success without file", {.writeOutput = false},
         QStringLiteral("FFmpeg reported success but output file is missing at ") + out},
        {"success with empty file", {.outputBytes = QByteArray()},
         QStringLiteral("FFmpeg reported success but output file is empty at ") + out},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto client = std::make_shared<FakeFfmpegClient>(c.script);
        FfmpegAudioExportTranscoder transcoder(client, root.path());
        const Outcome outcome = runTranscode(transcoder, stereoBuffer(441), out);
        EXPECT_EQ(outcome.error, c.expected);
        // A failed run sends no progress at all, not even a final 1.0.
        EXPECT_TRUE(outcome.progress.empty());
        // No partial or empty output is left at the target path.
        EXPECT_FALSE(QFileInfo::exists(out));
        EXPECT_TRUE(entriesWithPrefix(root.path(), "orvanta_export_").isEmpty());
    }
}

TEST(FfmpegAudioExportTranscoder, StreamRunsOncePerListenerAndEndsAfterOne) {
    TempDir root;
    auto client = std::make_shared<FakeFfmpegClient>();
    FfmpegAudioExportTranscoder transcoder(client, root.path());
    // The returned stream does no work until it is subscribed to.
    auto stream = transcoder.transcodeToMp3(stereoBuffer(441), root.filePath("o.mp3"));
    EXPECT_TRUE(client->calls.empty());  // nothing happens before a listener arrives
    std::vector<double> values;
    bool done = false;
    auto subscription = stream.subscribe([&](double v) { values.push_back(v); }, {}, [&] { done = true; });
    // Pumps the event loop until the completion callback has set done.
    ASSERT_TRUE(runLoopUntil([&] { return done; }));
    // The default fake script has no statistics, so only the final 1.0 arrives.
    EXPECT_EQ(values, (std::vector<double>{1.0}));
    EXPECT_EQ(client->calls.size(), 1u);
}

// A real child process: every awkward path reaches ffmpeg as exactly one argument.
TEST(ProcessFfmpegAudioExportClient, PassesEachPathAsExactlyOneArgument) {
    TempDir bin;
    TempDir base;
    // The script writes each argument followed by a NUL byte to argv.bin beside itself, so
    // arguments with spaces or quotes split back exactly. It then writes "mp3" to the last
    // argument with its "file:" prefix removed, so the transcoder finds a non-empty output.
    writeFakeFfmpegScript(bin.path(), QStringLiteral(
        "printf '%s\\0' \"$@\" > \"$(dirname \"$0\")/argv.bin\"\n"
        "out=\"${@: -1}\"; printf 'mp3' > \"${out#file:}\"\n"));
    // A folder name that starts with "-" and holds spaces, quotes, colons and non-ASCII letters.
    const QString weird = QStringLiteral("-A B \"q\" :x: \u00fcn\u00ef\u65e5");
    ASSERT_TRUE(QDir(base.path()).mkpath(weird));
    const QString root = QDir(base.path()).filePath(weird);
    const QString out = QDir(root).filePath(QStringLiteral("-out \"1\": \u00e9.mp3"));
    auto client = std::make_shared<ProcessFfmpegAudioExportClient>(
        ProcessFfmpegAudioExportClient::Config{.searchPaths = {bin.path()}});
    FfmpegAudioExportTranscoder transcoder(client, root);
    CapturingLogSink logs;
    const Outcome outcome = runTranscode(transcoder, stereoBuffer(441), out);
    ASSERT_EQ(outcome.error, QString());

    QFile argvFile(bin.filePath("argv.bin"));
    ASSERT_TRUE(argvFile.open(QIODevice::ReadOnly));
    QList<QByteArray> raw = argvFile.readAll().split('\0');
    // The NUL after the last argument leaves an empty final piece after split.
    raw.removeLast();
    QStringList argv;
    for (const auto& a : raw) argv << QString::fromUtf8(a);
    ASSERT_EQ(argv.size(), 11);
    EXPECT_EQ(argv.last(), QStringLiteral("file:") + out);
    // Index 4 is the input after "-i": the WAV inside an orvanta_export_ folder under the
    // transcoder's root.
    EXPECT_TRUE(argv[4].startsWith(QStringLiteral("file:") + root + QStringLiteral("/orvanta_export_")));
    EXPECT_TRUE(argv[4].endsWith(QStringLiteral("/input.wav")));
    // Rebuilding the list from the input path without its five-character "file:" prefix must give
    // exactly what the child received.
    EXPECT_EQ(argv, FfmpegAudioExportTranscoder::mp3Arguments(argv[4].mid(5), out));
    // The logged command joins the arguments with single spaces.
    EXPECT_TRUE(logs.contains(LogLevel::Info, QStringLiteral("Executing: ffmpeg ") + argv.join(' ')));
    // The export folder is removed after the real process ends.
    EXPECT_TRUE(entriesWithPrefix(root, "orvanta_export_").isEmpty());
}

TEST(ProcessFfmpegAudioExportClient, MapsExitCodesOutputAndCrashes) {
    struct Case {
        const char* name;
        QString body;
        FfmpegTranscodeResult expected;
    };
    // Exit 0 succeeds whatever went to stderr. A non-zero exit gives a failure whose output is
    // stdout and stderr joined by an empty line ("out\n" + "\n" + "err\n"). Output that is only
    // whitespace gives a failure with no output.
    const std::vector<Case> cases{
        {"success", QStringLiteral("echo working >&2; exit 0\n"), FfmpegTranscodeSuccess{}},
        {"stderr only", QStringLiteral("echo 'Disk full' >&2; exit 1\n"),
         FfmpegTranscodeFailure{QStringLiteral("Disk full\n"), {}}},
        {"both streams", QStringLiteral("echo out; echo err >&2; exit 3\n"),
         FfmpegTranscodeFailure{QStringLiteral("out\n\nerr\n"), {}}},
        {"blank output", QStringLiteral("echo '  ' ; exit 1\n"), FfmpegTranscodeFailure{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir bin;
        writeFakeFfmpegScript(bin.path(), c.body);
        ProcessFfmpegAudioExportClient client({.searchPaths = {bin.path()}});
        EXPECT_EQ(QCoro::waitFor(client.execute({QStringLiteral("-version")})), c.expected);
    }

    TempDir bin;
    // The script kills itself with SIGSEGV, so it ends by a signal rather than an exit code.
    writeFakeFfmpegScript(bin.path(), QStringLiteral("kill -SEGV $$\n"));
    ProcessFfmpegAudioExportClient client({.searchPaths = {bin.path()}});
    const auto crashed = QCoro::waitFor(client.execute({}));
    ASSERT_TRUE(std::holds_alternative<FfmpegTranscodeFailure>(crashed));
    EXPECT_TRUE(std::get<FfmpegTranscodeFailure>(crashed).output->startsWith("ffmpeg terminated abnormally"));
}

TEST(ProcessFfmpegAudioExportClient, MissingFfmpegGivesTheNotFoundFailure) {
    TempDir empty;
    CapturingLogSink logs;
    ProcessFfmpegAudioExportClient client({.searchPaths = {empty.path()}});
    const auto result = QCoro::waitFor(client.execute({}));
    // The only search path is an empty folder, so no binary is found and the fixed not-found
    // failure comes back.
    EXPECT_EQ(result, FfmpegTranscodeResult(ProcessFfmpegAudioExportClient::notFoundFailure()));
    EXPECT_EQ(*std::get<FfmpegTranscodeFailure>(result).output,
              QStringLiteral("ffmpeg binary not found. Please install ffmpeg (e.g. \"brew install ffmpeg\" on macOS "
                             "or add ffmpeg to PATH on Windows)."));
    EXPECT_TRUE(logs.contains(LogLevel::Warning, QStringLiteral("ffmpeg not found on PATH or at known locations.")));

    // A copy of the same client, so the transcoder meets the same not-found failure and wraps its
    // text.
    FfmpegAudioExportTranscoder transcoder(std::make_shared<ProcessFfmpegAudioExportClient>(client), empty.path());
    const Outcome outcome = runTranscode(transcoder, stereoBuffer(10), empty.filePath("o.mp3"));
    EXPECT_TRUE(outcome.error.startsWith(QStringLiteral("FFmpeg MP3 export failed: ffmpeg binary not found.")));
}

TEST(ProcessFfmpegAudioExportClient, StatisticsClientReportsOutTime) {
    TempDir bin;
    // The script exits 9 unless the client puts "-progress pipe:1 -nostats" ahead of the caller's
    // arguments. It then prints key=value progress lines.
    writeFakeFfmpegScript(bin.path(), QStringLiteral(
        "[ \"$1\" = -progress ] && [ \"$2\" = pipe:1 ] && [ \"$3\" = -nostats ] || exit 9\n"
        "printf 'frame=0\\nout_time_us=250000\\nout_time_us=N/A\\nout_time_us=1500000\\nprogress=end\\n'\n"));
    EmbeddedFfmpegAudioExportClient client({.searchPaths = {bin.path()}});
    std::vector<long long> seen;
    const auto result = QCoro::waitFor(client.execute(
        {QStringLiteral("-i")}, {.onStatistics = [&](std::chrono::microseconds m) { seen.push_back(m.count()); }}));
    EXPECT_EQ(result, FfmpegTranscodeResult(FfmpegTranscodeSuccess{}));
    // The frame key and the N/A value are skipped. Each numeric out_time_us reaches the listener
    // as microseconds.
    EXPECT_EQ(seen, (std::vector<long long>{250000, 1500000}));
}

// Cancel stops ffmpeg even when it ignores SIGTERM, removes the partial MP3 and the folder.
TEST(FfmpegAudioExportTranscoder, CancelKillsFfmpegAndRemovesPartialOutput) {
    TempDir bin;
    TempDir root;
    // The script ignores SIGTERM, writes a partial output, marks its start with a file, then
    // sleeps about 30 s in 0.1 s steps.
    writeFakeFfmpegScript(bin.path(), QStringLiteral(
        "trap '' TERM\n"
        "out=\"${@: -1}\"; printf 'partial' > \"${out#file:}\"\n"
        "touch \"$(dirname \"$0\")/started\"\n"
        "for i in $(seq 1 300); do sleep 0.1; done\n"));
    auto client = std::make_shared<ProcessFfmpegAudioExportClient>(
        ProcessFfmpegAudioExportClient::Config{.searchPaths = {bin.path()}, .killGrace = 200ms});
    FfmpegAudioExportTranscoder transcoder(client, root.path());
    auto cancellation = ExportCancellation::create();
    const QString out = root.filePath("o.mp3");
    QString error;
    bool finished = false;
    // Named, so that the lambda outlives the coroutine that reads its captures.
    auto transcode = [&]() -> QCoro::Task<void> {
        try {
            co_await transcoder.run(stereoBuffer(441), out, {}, cancellation);
        } catch (const std::exception& e) {
            error = errorText(e);
        }
        finished = true;
    };
    auto task = transcode();
    // Cancels only once the script has started and written its partial file.
    ASSERT_TRUE(runLoopUntil([&] { return QFileInfo::exists(bin.filePath("started")); }));
    EXPECT_TRUE(QFileInfo::exists(out));
    cancellation->cancel();
    // 5 s is far less than the script's 30 s of sleep, so finishing in time needs the forced stop.
    ASSERT_TRUE(runLoopUntil([&] { return finished; }, 5s));
    EXPECT_EQ(error, QStringLiteral("MP3 export was cancelled."));
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_TRUE(entriesWithPrefix(root.path(), "orvanta_export_").isEmpty());
}

// A real file system with no room: the WAV's write and ffmpeg's own write report why, and the
// reason comes first in the message, before ffmpeg's stream banner.
TEST(FfmpegAudioExportTranscoder, AFullDiskFailsWithTheFileSystemsOwnReasonFirst) {
    struct Case {
        const char* name;
        bool wavOnTheFullDisk;  // else the MP3 is
        const char* start;
    };
    for (const auto& c : {Case{"the WAV", true, "Failed to write WAV file "},
                          Case{"the MP3", false, "FFmpeg MP3 export failed: Error "}}) {
        SCOPED_TRACE(c.name);
        // A 64 KiB tmpfs. The case is skipped when it cannot be mounted.
        SmallTmpfs fs(64 * 1024);
        if (!fs.isMounted()) GTEST_SKIP() << fs.reason().toStdString();
        TempDir disk;
        // WAV case: the export folder sits on the tmpfs, so the WAV cannot fit. MP3 case: the WAV
        // goes to normal disk, and the output goes to the tmpfs after it is filled, so ffmpeg
        // itself fails to write.
        const QString root = c.wavOnTheFullDisk ? fs.path() : disk.path();
        const QString out = c.wavOnTheFullDisk ? disk.filePath("out.mp3") : fs.filePath("out.mp3");
        if (!c.wavOnTheFullDisk) fs.fillToTheLastByte();
        std::shared_ptr<const FfmpegAudioExportClient> client;
        // The WAV case fails before any client runs, so the fake is enough. The MP3 case needs a
        // real ffmpeg found with the default config.
        if (c.wavOnTheFullDisk) client = std::make_shared<FakeFfmpegClient>();
        else client = std::make_shared<ProcessFfmpegAudioExportClient>();
        FfmpegAudioExportTranscoder transcoder(client, root);
        // 44100 frames × 2 channels × 2 bytes = 176,400 bytes, well over 64 KiB.
        const Outcome outcome = runTranscode(transcoder, stereoBuffer(44100), out);  // a 176 kB WAV
        EXPECT_TRUE(outcome.error.startsWith(QLatin1String(c.start))) << outcome.error.toStdString();
        const auto reason = outcome.error.indexOf(QLatin1String("No space left on device"));
        // Greater than zero: the reason is present (not -1) and follows the leading text.
        EXPECT_GT(reason, 0) << outcome.error.toStdString();
        if (!c.wavOnTheFullDisk) {
            // The file system's reason must come before ffmpeg's input banner.
            EXPECT_LT(reason, outcome.error.indexOf(QLatin1String("Input #0")));
        }
        EXPECT_FALSE(QFileInfo::exists(out));
        EXPECT_TRUE(entriesWithPrefix(root, "orvanta_export_").isEmpty());
    }
}
