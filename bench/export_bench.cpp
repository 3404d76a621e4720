// Offline export benchmark. The parent makes the fixtures, times a bare ffmpeg encode of the
// project's WAV and runs the export itself in a child process, so that the child's peak RSS is
// the export's alone. Exits non-zero only when the output is wrong.
#include "bench_report.h"
#include "core/export/asset_click_sound_clip_loader.h"
#include "core/export/core_export_engine_factory.h"
#include "core/export/export_wave_file_writer.h"
#include "core/decoding/full_resolution_linked_audio_clip_loader.h"
#include "core/export/process_ffmpeg_audio_export_client.h"
#include "core/audio/wave_file_encoder.h"
#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "load_average.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

using namespace orvanta;
using namespace std::chrono_literals;

namespace {

using orvanta::bench::metric;

// Upper bound on the number of songs a plan splits into; at five minutes a song, one hour fills
// all twelve.
constexpr int kSongsPerHour = 12;

// Serves songs from an in-memory map filled by buildFixtures; an id not in the map throws
// StateError instead of returning an empty song.
class MapSongLoader : public SongExportSourceLoader {
public:
    std::map<QString, Song> songs;
    // measureCancels sets this to 20 ms only for its "resolving" phase and puts it back to zero
    // after each run.
    std::chrono::milliseconds delay{0};  // per song, on the loop, as a database read takes
    QCoro::Task<Song> loadSong(QString id) override {
        if (delay.count() > 0) {
            auto waiting = QCoro::sleepFor(delay);  // awaited apart: gcc 12 mishandles co_await temporaries
            co_await std::move(waiting);
        }
        auto it = songs.find(id);
        if (it == songs.end()) throw StateError("Song not found: " + id);
        co_return Song(it->second);  // a copy: gcc 12 moves from a member named in co_return
    }
};

// Returns the one stored setlist whatever id is asked for, so any SetlistExportSource resolves to
// the fixture setlist.
class OneSetlistLoader : public SetlistExportSourceLoader {
public:
    Setlist setlist;
    QCoro::Task<Setlist> loadSetlist(QString) override { co_return Setlist(setlist); }  // a copy, as of a member
};

// How the requested length is split into songs of equal length; songs × songSeconds is always the
// requested minutes in seconds.
struct Plan {
    int songs = 1;
    double songSeconds = 0;
};

// Aims for five-minute songs, then clamps the count: 60 min gives lround(12) = 12 songs of 300 s;
// 7 min gives 1 song of 420 s; 2 min rounds to 0 and is clamped to 1 song of 120 s; 90 min gives
// 18, clamped to 12 songs of 450 s.
Plan planFor(double minutes) {
    Plan plan;
    plan.songs = std::clamp(static_cast<int>(std::lround(minutes / 5.0)), 1, kSongsPerHour);
    plan.songSeconds = minutes * 60.0 / plan.songs;
    return plan;
}

// Each song gets its own tempo: song 0 at 96 bpm, song 11 at 184 bpm.
int tempoOf(int i) { return 96 + 8 * i; }
// Four-beat bars that fill the song's share, at least one: 300 s at 96 bpm is 2.5 s a bar, so 120
// bars.
int barsOf(const Plan& plan, int i) {
    const double bar = 4 * 60.0 / tempoOf(i);
    return std::max(1, static_cast<int>(std::lround(plan.songSeconds / bar)));
}

// A non-silent backing file: a quiet chord with a slow tremolo, one in four at 48 kHz.
QString writeBacking(const QString& dir, int i, double seconds) {
    // Songs 3, 7 and 11 get 48 kHz files, the rest 44.1 kHz.
    const int rate = i % 4 == 3 ? 48000 : 44100;
    const auto frames = static_cast<std::size_t>(seconds * rate);
    QString path = QDir(dir).filePath(QStringLiteral("backing_%1.wav").arg(i));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // A hand-written 16-bit header so the 48 kHz files carry their real rate.
    auto u32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    // Two channels of 16 bits are 4 bytes a frame; the RIFF size is the data plus the 36 header
    // bytes after the RIFF size field.
    const quint32 data = static_cast<quint32>(frames * 4);
    // PCM format 1, 2 channels, the rate, rate × 4 bytes a second, 4-byte frames and 16 bits per
    // sample.
    file.write("RIFF" + u32(data + 36) + "WAVEfmt " + u32(16) + u16(1) + u16(2) + u32(rate) + u32(rate * 4) + u16(4) +
               u16(16) + "data" + u32(data));
    std::vector<float> block;
    // Writes in blocks of 65,536 frames so an hour-long file never needs its samples in memory at
    // once.
    for (std::size_t start = 0; start < frames; start += 65536) {
        const std::size_t n = std::min<std::size_t>(65536, frames - start);
        block.resize(n * 2);
        for (std::size_t f = 0; f < n; ++f) {
            const double t = static_cast<double>(start + f) / rate;
            // The envelope 0.6 + 0.4·sin(t) swings between 0.2 and 1.0 over about 6.3 s, on a sum
            // of a 220 Hz and a 277 Hz tone.
            const double v = 0.15 * (0.6 + 0.4 * std::sin(t)) *
                             (std::sin(2 * M_PI * 220 * t) + 0.5 * std::sin(2 * M_PI * 277 * t));
            // The same sample goes to both channels.
            block[2 * f] = block[2 * f + 1] = static_cast<float>(v);
        }
        // Only the bytes after the encoder's first 44 are kept, so each block appends samples
        // under the header written above.
        const QByteArray bytes = WaveFileEncoder::encode(2, block).mid(44);
        file.write(bytes);
    }
    return path;
}

// Builds one song per plan slot and a setlist "bench" that plays them in order; the backing paths
// follow writeBacking's naming, so the files must already exist in dir (runParent writes them
// before the child starts).
void buildFixtures(const QString& dir, const Plan& plan, MapSongLoader& songs, OneSetlistLoader& setlists) {
    setlists.setlist.id = "bench";
    for (int i = 0; i < plan.songs; ++i) {
        Song song;
        song.id = QStringLiteral("song%1").arg(i);
        song.startBpm = tempoOf(i);
        song.endBar = barsOf(plan, i);
        // One section event every eight bars: bars 1, 9, 17 and so on.
        for (int b = 1; b <= song.endBar; b += 8)
            song.songEvents.push_back(SongEvent{QStringLiteral("e%1").arg(b), b, "Section",
                                                AudioCue{AudioCueType::midPulse, {}, {}, {}, {}, 80}, 1});
        song.beatPatterns = {SongBarBeatPattern{"p", 1, {AccentLevel::high, AccentLevel::normal}, Subdivision::two, {}}};
        const QString backing = QDir(dir).filePath(QStringLiteral("backing_%1.wav").arg(i));
        song.linkedAudio = LinkedAudioFile{backing, "backing", 0, 70, true};
        songs.songs[song.id] = song;
        SetlistItem item;
        item.id = QStringLiteral("item%1").arg(i);
        item.songId = song.id;
        // Before each song a pause step (0 before the first, 2 before the others) and a one-bar
        // count-in.
        item.transitionSteps = {SetlistTransitionStep{"p", SetlistTransitionStepType::pauseTimer, i == 0 ? 0 : 2, {}},
                                SetlistTransitionStep{"c", SetlistTransitionStepType::countInBars, 1, {}}};
        setlists.setlist.items.push_back(item);
    }
}

// A fresh engine on each call; temporaryRoot is the folder later searched for orvanta_export_*
// leftovers.
std::shared_ptr<ExportEngine> makeEngine(const std::shared_ptr<MapSongLoader>& songs,
                                         const std::shared_ptr<OneSetlistLoader>& setlists, const QString& tempRoot) {
    return CoreExportEngineFactory::create({.songLoader = songs,
                                            .setlistLoader = setlists,
                                            .linkedAudioClipLoader = std::make_shared<FullResolutionLinkedAudioClipLoader>(),
                                            .clickSoundClipLoader = std::make_shared<AssetClickSoundClipLoader>(),
                                            .ffmpegClient = std::make_shared<ProcessFfmpegAudioExportClient>(),
                                            .temporaryRoot = tempRoot});
}

// Records when the transcoder reports its WAV written and ffmpeg started.
class StageSink : public LogSink {
public:
    // Must point at a running timer before any record arrives, since write() reads it without a
    // check.
    QElapsedTimer* clock = nullptr;
    // Both stay -1 until their message is seen; measureCancels resets them before each of its
    // runs, as the sink is shared with the full run.
    qint64 wavWrittenAt = -1;
    qint64 ffmpegStartedAt = -1;
    // Matches by message prefix and keeps the time of the latest matching record.
    void write(const LogRecord& record) override {
        if (record.message.startsWith("WAV written:")) wavWrittenAt = clock->elapsed();
        if (record.message.startsWith("FFmpeg command:")) ffmpegStartedAt = clock->elapsed();
    }
};

// Children of this process whose name is ffmpeg.
int ffmpegChildren() {
    // Reads each /proc/<pid>/stat; after the command name in parentheses come the state and then
    // the parent pid, which rest.value(1) compares with ours, so only direct children count.
    int count = 0;
    const QString self = QString::number(getpid());
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat("/proc/" + pid + "/stat");
        // A process that exits between the listing and the open is skipped.
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        // The last ')' is used because a command name may itself contain parentheses or spaces.
        const auto close = line.lastIndexOf(')');
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (line.contains("(ffmpeg)") && rest.value(1) == self.toLatin1()) ++count;
    }
    return count;
}

// A named coroutine, so the awaited cancel outlives the statement that starts it.
QCoro::Task<void> awaitCancel(ExportRun run, QElapsedTimer* clock, qint64* doneAt, QEventLoop* loop) {
    // The cancel task is held in a local until awaited; once it completes, the time is recorded
    // and the run's loop is left.
    auto cancelling = run.cancel();
    co_await std::move(cancelling);
    *doneAt = clock->elapsed();
    loop->quit();
}

struct StageTimes {
    qint64 resolved = 0;
    qint64 rendered = 0;
    qint64 wavWritten = 0;
    qint64 total = 0;
};

// The export again, cancelled halfway through each phase (the phases' times from the full run);
// prints the time from cancel() to its completion and fails when anything is left behind.
bool measureCancels(const std::shared_ptr<MapSongLoader>& songs, const std::shared_ptr<OneSetlistLoader>& setlists,
                    const QString& dir, const QString& tempRoot, const StageTimes& full, StageSink& sink) {
    // A phase: its name, the per-song load delay for its run and a test that says from the
    // progress marks and the elapsed ms when to cancel.
    struct Phase {
        const char* name;
        std::chrono::milliseconds songDelay;
        std::function<bool(const std::map<double, qint64>&, qint64 now)> due;
    };
    const std::vector<Phase> phases{
        {"resolving", std::chrono::milliseconds(20), [](const auto&, qint64 now) { return now >= 10; }},
        {"decoding", {}, [&](const auto&, qint64 now) { return now >= full.resolved / 2; }},
        {"rendering", {}, [&](const auto& marks, qint64 now) {
             // Half the full run's render time after the 0.15 mark: with resolved 400 ms and
             // rendered 2,400 ms, the cancel comes 1,000 ms after this run's 0.15 mark.
             return marks.count(0.15) && now >= marks.at(0.15) + (full.rendered - full.resolved) / 2;
         }},
        {"wav_write", {}, [&](const auto& marks, qint64 now) {
             // The second progress mark is taken as the end of rendering, as runChild does, plus
             // half the full run's WAV write time.
             return marks.size() >= 2 && now >= std::next(marks.begin())->second + (full.wavWritten - full.rendered) / 2;
         }},
        {"encoding", {}, [&](const auto&, qint64 now) {
             // Half the full run's encode time after ffmpeg is logged as started, but never more
             // than 2 s after it.
             return sink.ffmpegStartedAt >= 0 &&
                    now >= sink.ffmpegStartedAt + std::min<qint64>(2000, (full.total - full.wavWritten) / 2);
         }},
    };
    bool clean = true;
    const QString out = QDir(dir).filePath("cancelled.mp3");
    // Each phase uses a fresh engine and the same output path, so a file left by one phase is seen
    // by the leftover check.
    for (const auto& phase : phases) {
        songs->delay = phase.songDelay;
        auto engine = makeEngine(songs, setlists, tempRoot);
        sink.wavWrittenAt = sink.ffmpegStartedAt = -1;
        QElapsedTimer clock;
        sink.clock = &clock;
        std::map<double, qint64> marks;
        bool ended = false;
        clock.start();
        ExportRun run = engine->exportToMp3(SetlistExportSource{"bench"}, {}, ExportMp3Layout::singleFile, out, {});
        QEventLoop loop;
        // Marks map each progress value to the last time it was reported; an error or a completion
        // both end the wait, since a cancelled run may end either way.
        auto subscription = run.progress().subscribe([&](double p) { marks[p] = clock.elapsed(); },
                                                     [&](std::exception_ptr) {
                                                         ended = true;
                                                         loop.quit();
                                                     },
                                                     [&] {
                                                         ended = true;
                                                         loop.quit();
                                                     });
        qint64 cancelledAt = -1;
        qint64 doneAt = -1;
        QTimer poll;
        poll.setTimerType(Qt::PreciseTimer);
        // Polled every millisecond; cancel() is started at most once and never after the run has
        // ended.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (cancelledAt >= 0 || ended || !phase.due(marks, clock.elapsed())) return;
            cancelledAt = clock.elapsed();
            spawnGuarded(awaitCancel(run, &clock, &doneAt, &loop));
        });
        poll.start(1);
        // The loop ends through the progress callbacks or through awaitCancel once the cancel has
        // completed.
        if (!ended && doneAt < 0) loop.exec();
        poll.stop();
        songs->delay = {};
        // A run that completed before its cancel leaves a legitimate file, removed so the leftover
        // check only judges cancelled output.
        if (cancelledAt < 0) QFile::remove(out);  // finished before its cancel: a complete file
        // Anything left behind fails the phase: the output file, an ffmpeg child still running or
        // an orvanta_export_* folder in the temporary root.
        const bool leftovers = QFileInfo::exists(out) || ffmpegChildren() > 0 ||
                               !QDir(tempRoot).entryList({"orvanta_export_*"}, QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
        if (leftovers) {
            std::fprintf(stderr, "cancel while %s: something was left behind\n", phase.name);
            clean = false;
        }
        // A missed cancel is reported but does not fail the run; no latency is printed for that
        // phase.
        if (cancelledAt < 0) {
            // A short run may finish a phase before its midpoint is seen.
            std::fprintf(stderr, "cancel while %s: the run ended before the cancel\n", phase.name);
            continue;
        }
        // Time from the call to cancel() to the completion of its awaited task.
        metric((std::string("export_cancel_latency_") + phase.name).c_str(), static_cast<double>(doneAt - cancelledAt),
               "ms");
    }
    return clean;
}

// The child: one export, its stage times, the UI loop's longest stall and the peak RSS.
int runChild(const QString& dir, double minutes) {
    // Info level lets the transcoder's "WAV written" and "FFmpeg command" records reach the
    // StageSink, the only sink added after the list is emptied.
    Logging::setRootLevel(LogLevel::Info);
    Logging::setSinks({});
    const Plan plan = planFor(minutes);
    auto songs = std::make_shared<MapSongLoader>();
    auto setlists = std::make_shared<OneSetlistLoader>();
    buildFixtures(dir, plan, *songs, *setlists);
    // The temporary root sits inside the fixture directory, so leftovers are looked for only
    // there.
    const QString tempRoot = QDir(dir).filePath("tmp");
    QDir().mkpath(tempRoot);
    auto engine = makeEngine(songs, setlists, tempRoot);

    QElapsedTimer clock;
    auto sink = std::make_shared<StageSink>();
    sink->clock = &clock;
    Logging::addSink(sink);

    // The stall timer fires every 10 ms; any gap beyond that counts as a stall, so a tick 37 ms
    // after the last records 27 ms.
    qint64 maxStall = 0;
    qint64 maxStallAt = 0;
    QElapsedTimer tick;
    QTimer stallTimer;
    stallTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&stallTimer, &QTimer::timeout, [&] {
        if (tick.elapsed() - 10 > maxStall) {
            maxStall = tick.elapsed() - 10;
            maxStallAt = clock.elapsed();
        }
        tick.restart();
    });

    std::map<double, qint64> marks;
    QString error;
    bool done = false;
    const QString out = QDir(dir).filePath("export.mp3");
    clock.start();
    tick.start();
    stallTimer.start(10);
    ExportRun run = engine->exportToMp3(SetlistExportSource{"bench"}, {}, ExportMp3Layout::singleFile, out, {});
    QEventLoop loop;
    auto subscription = run.progress().subscribe([&](double p) { marks[p] = clock.elapsed(); },
                                                 [&](std::exception_ptr e) { error = errorText(e); },
                                                 [&] {
                                                     done = true;
                                                     loop.quit();
                                                 });
    // The completion callback may already have run during subscribe, hence the check before
    // entering the loop.
    if (!done) loop.exec();
    const qint64 total = clock.elapsed();
    stallTimer.stop();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
        return 1;
    }
    // Resolving ends at the 0.15 mark and rendering at the second smallest progress value; -1 when
    // a mark was never reported.
    const qint64 resolved = marks.count(0.15) ? marks[0.15] : -1;
    const qint64 rendered = marks.size() >= 2 ? std::next(marks.begin())->second : -1;
    printLoadAverage();
    // Each stage is the difference between consecutive marks, printed in seconds.
    metric("export_total", total / 1000.0, "s");
    metric("export_resolve", resolved / 1000.0, "s");
    metric("export_render", (rendered - resolved) / 1000.0, "s");
    metric("export_wav_write", (sink->wavWrittenAt - rendered) / 1000.0, "s");
    metric("export_ffmpeg", (total - sink->wavWrittenAt) / 1000.0, "s");
    metric("export_ui_stall_max", static_cast<double>(std::max<qint64>(0, maxStall)), "ms");
    metric("export_ui_stall_max_at", maxStallAt / 1000.0, "s");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1,024 gives MB.
    metric("export_peak_rss", usage.ru_maxrss / 1024.0, "MB");
    const bool leftovers = !QDir(tempRoot).entryList({"orvanta_export_*"}, QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
    metric("export_temporary_leftovers", leftovers ? 1 : 0, "folders");
    // A missing or empty output (QFileInfo reports size 0 for a missing file) or a leftover folder
    // fails before the cancel runs.
    if (leftovers || QFileInfo(out).size() <= 0) return 1;
    // The cancel points are taken from this full run's stage times.
    const bool cleanCancels =
        measureCancels(songs, setlists, dir, tempRoot, {resolved, rendered, sink->wavWrittenAt, total}, *sink);
    printLoadAverage();
    return cleanCancels ? 0 : 1;
}

// The parent: fixtures, the bare ffmpeg encode of the same WAV, then the child.
int runParent(double minutes) {
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty()) {
        std::fprintf(stderr, "ffmpeg not found\n");
        return 1;
    }
    QTemporaryDir dir;
    const Plan plan = planFor(minutes);
    // Each backing file is one second longer than its song's share of the length.
    for (int i = 0; i < plan.songs; ++i) writeBacking(dir.path(), i, plan.songSeconds + 1);
    Logging::setSinks({});

    // The same project rendered and written as the transcoder writes it.
    auto songs = std::make_shared<MapSongLoader>();
    auto setlists = std::make_shared<OneSetlistLoader>();
    buildFixtures(dir.path(), plan, *songs, *setlists);
    const QString wav = dir.filePath("bare.wav");
    long long frames = 0;
    {
        // Resolves and renders the project outside the engine so the bare encode gets the same WAV
        // the export would produce.
        ExportProjectSourceResolver resolver({songs, setlists,
                                              std::make_shared<LinkedAudioExportAugmenter>(
                                                  std::make_shared<FullResolutionLinkedAudioClipLoader>()),
                                              std::make_shared<ClickTrackExportAugmenter>(
                                                  std::make_shared<AssetClickSoundClipLoader>()),
                                              std::make_shared<AudioCueExportAugmenter>(),
                                              {}});
        // waitFor blocks until resolving ends; the single-file layout gives one project, taken
        // with at(0).
        auto projects = QCoro::waitFor(resolver.resolveProjects(SetlistExportSource{"bench"}, {}, ExportMp3Layout::singleFile));
        const RenderedAudioBuffer buffer = OfflinePcmAudioRenderer::renderNow(projects.at(0));
        // The frame count feeds the audio-minutes figure (at 44,100 Hz) and the memory budget
        // below.
        frames = static_cast<long long>(buffer.frameCount());
        ExportWaveFileWriter::write(wav, 2, *buffer.samples);
    }
    QElapsedTimer bare;
    bare.start();
    QProcess encode;
    // 192 kbit/s MP3 from the WAV, overwriting any earlier output; the timed span includes
    // starting the process.
    encode.start(ffmpeg, {"-y", "-i", wav, "-vn", "-codec:a", "libmp3lame", "-b:a", "192000", dir.filePath("bare.mp3")});
    encode.waitForFinished(-1);
    const double bareSeconds = bare.elapsed() / 1000.0;
    if (encode.exitCode() != 0) {
        std::fprintf(stderr, "bare ffmpeg failed\n");
        return 1;
    }
    // The WAV is deleted so it is not counted as a leftover and does not fill the disk during the
    // child's export.
    QFile::remove(wav);

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The minutes are passed with ten significant digits so the child rebuilds the same plan over
    // the backing files already written.
    child.start(QCoreApplication::applicationFilePath(),
                {"--child", dir.path(), "--minutes", QString::number(minutes, 'g', 10)});
    child.waitForFinished(-1);
    const QByteArray output = child.readAllStandardOutput();
    // The child's standard output is passed on unchanged; its standard error is already forwarded
    // by the channel mode.
    std::fwrite(output.constData(), 1, static_cast<std::size_t>(output.size()), stdout);
    double total = 0;
    // Reads the third field of the child's "metric export_total <seconds> s" line.
    for (const auto& line : output.split('\n'))
        if (line.startsWith("metric export_total ")) total = line.split(' ').value(2).toDouble();
    metric("export_audio_minutes", frames / 44100.0 / 60.0, "min");
    metric("bare_ffmpeg_encode", bareSeconds, "s");
    // Above 1 means the whole export took longer than the bare encode alone.
    metric("export_to_bare_ffmpeg_ratio", bareSeconds > 0 ? total / bareSeconds : 0, "x");
    // Goal: 8 B per frame of the longest part, 8 B per decoded backing frame (44,100 Hz stereo float)
    // and 300 MB.
    const double backingFrames = plan.songs * (plan.songSeconds + 1) * 44100.0;
    metric("export_rss_budget", (8.0 * frames + 8.0 * backingFrames + 300.0 * 1024 * 1024) / (1024.0 * 1024.0), "MB");
    // A crashed child fails the run; otherwise its exit code is the parent's.
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
}

}  // namespace

// Qt starts child processes with a vfork-like clone; see tests/core/export/thread_sanitizer_options.cpp.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_options() { return "die_after_fork=0"; }
#endif

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    double minutes = 60;
    // "--minutes" is optional and defaults to 60.
    const int m = static_cast<int>(args.indexOf("--minutes"));
    if (m >= 0 && m + 1 < args.size()) minutes = args[m + 1].toDouble();
    if (minutes <= 0) {
        std::fprintf(stderr, "usage: orvanta_bench_export [--minutes N]\n");
        return 2;
    }
    // "--child" followed by a directory selects the child, which still reads "--minutes" to
    // rebuild the same plan.
    const int c = static_cast<int>(args.indexOf("--child"));
    try {
        if (c >= 0 && c + 1 < args.size()) return runChild(args[c + 1], minutes);
        return runParent(minutes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(errorText(e)));
        return 1;
    }
}
