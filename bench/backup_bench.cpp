// orvanta_bench_backup [songs]
//
// Builds a library of generated songs (64 bars, 2 count-in bars, 4 tempo changes, 2 loops, 8 events
// half with cues, 8 patterns, half with linked audio), 50 setlists of 20 items with 2 steps each and
// 100 presets, then measures the backup's export and its restore into a database that already holds
// such a library (every beatmap rebuilt). Without an argument it runs 100 and 1,000 songs and prints
// how the larger scales against the smaller. Exits non-zero only when a restore does not give back
// what was exported.

#include "core/backup/format/backup_json_encoder.h"
#include "core/backup/json_backup_exporter.h"
#include "core/backup/json_backup_restorer.h"
#include "core/backup/sqlite_backup_library.h"
#include "core/db/app_database.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <optional>

using namespace orvanta;
using namespace std::chrono_literals;

namespace {

QString id(const char* kind, int a, int b = 0) { return QStringLiteral("%1-%2-%3").arg(QLatin1String(kind)).arg(a).arg(b); }

Song generatedSong(int n) {
    Song song;
    song.id = id("song", n);
    song.title = QStringLiteral("Song %1").arg(n);
    song.createdAt = QDateTime::fromSecsSinceEpoch(1700000000 + n);
    song.countInBars = 2;
    song.endBar = 64;
    for (int i = 0; i < 4; ++i)
        song.tempoChanges.push_back({id("tc", n, i), 17 + 8 * i, 100 + 10 * i, i % 2 == 0 ? 3 : 4, 4});
    song.loops = {{id("loop", n, 0), 9, 16, 1, {}}, {id("loop", n, 1), 33, 40, 1, {}}};
    for (int i = 0; i < 8; ++i) {
        SongEvent event{id("ev", n, i), 1 + 8 * i, QStringLiteral("Part %1").arg(i), std::nullopt, i % 3};
        if (i % 2 == 0) event.audioCue = AudioCue{AudioCueType::midPulse, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 80};
        song.songEvents.push_back(event);
    }
    for (int i = 0; i < 8; ++i)
        song.beatPatterns.push_back({id("bp", n, i), 2 + 8 * i, {AccentLevel::high, AccentLevel::low, AccentLevel::normal},
                                     Subdivision::two, i % 2 == 0 ? std::optional<int>() : std::optional<int>(1)});
    if (n % 2 == 0)
        song.linkedAudio = LinkedAudioFile{QStringLiteral("/audio/%1.wav").arg(n), QStringLiteral("%1.wav").arg(n), 120, 90, true};
    return song;
}

BackupContents generatedLibrary(int songs) {
    BackupContents contents;
    for (int n = songs - 1; n >= 0; --n) contents.songs.push_back(generatedSong(n));  // newest first
    for (int s = 49; s >= 0; --s) {  // newest first, as they are listed
        Setlist setlist;
        setlist.id = id("setlist", s);
        setlist.title = QStringLiteral("Setlist %1").arg(s);
        setlist.createdAt = QDateTime::fromSecsSinceEpoch(1600000000 + s);
        for (int i = 0; i < 20; ++i) {
            SetlistItem item;
            item.id = id("item", s, i);
            item.songId = id("song", (s * 20 + i) % songs);
            item.songTitle = QStringLiteral("Song");
            item.transitionSteps = {{id("step", s * 20 + i, 0), SetlistTransitionStepType::countInBars, 2, std::nullopt},
                                    {id("step", s * 20 + i, 1), SetlistTransitionStepType::pauseTimer, 5, std::nullopt}};
            setlist.items.push_back(item);
        }
        contents.setlists.push_back(setlist);
    }
    for (int p = 0; p < 100; ++p) {
        MetronomePreset preset;
        preset.id = id("preset", p);
        preset.name = QStringLiteral("Preset %1").arg(p, 3, 10, QLatin1Char('0'));
        preset.accentPattern = {AccentLevel::high, AccentLevel::normal};
        if (p % 2 == 0) preset.intervalSettings = IntervalSettings{60s, true, 5, 600s};
        contents.presets.push_back(preset);
    }
    return contents;
}

// Peak and current resident memory in kB, from /proc.
std::pair<long, long> memoryKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    long peak = 0, current = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:")) peak = line.mid(6).trimmed().split(' ').front().toLong();
            if (line.startsWith("VmRSS:")) current = line.mid(6).trimmed().split(' ').front().toLong();
        }
    }
    return {peak, current};
}

// Starts a new peak-memory reading (Linux: writing 5 to clear_refs resets VmHWM to the current RSS).
void resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

struct Measured {
    double seconds = 0;
    double longestStallMs = 0;
    double memoryGrowthMb = 0;
};

template <typename T>
QCoro::Task<void> storeInto(QCoro::Task<T> task, std::optional<T>& out) {
    out = co_await std::move(task);
}

QCoro::Task<void> guarded(QCoro::Task<void> task, std::exception_ptr& failure) {
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
}

QCoro::Task<void> closeDatabase(AppDatabase& database) {
    auto closing = database.close();
    co_await closing;
}

// Runs task on the UI loop while a 1 ms timer notes the longest gap between its ticks.
Measured measure(QCoro::Task<void> task) {
    QElapsedTimer clock;
    QTimer ticker;
    qint64 lastTick = 0, longest = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    resetPeakMemory();
    const long rssBefore = memoryKb().second;
    std::exception_ptr error;
    clock.start();
    ticker.start(1);
    QCoro::waitFor(guarded(std::move(task), error));
    const qint64 total = clock.nsecsElapsed();
    longest = std::max(longest, total - lastTick);
    ticker.stop();
    if (error) std::rethrow_exception(error);
    return {total / 1e9, longest / 1e6, std::max(0L, memoryKb().first - rssBefore) / 1024.0};
}

void metric(const QString& name, double value, const char* unit) {
    std::printf("metric %s %.3f %s\n", name.toUtf8().constData(), value, unit);
    std::fflush(stdout);
}

struct SizeResult {
    Measured exportRun;
    Measured restoreRun;
    bool ok = false;
};

SizeResult runSize(int songs, const QString& folder) {
    DatabaseOptions options;
    options.filePath = folder + QStringLiteral("/backup_bench_%1.sqlite").arg(songs);
    AppDatabase database(options);
    SqliteBackupLibrary library(database);
    JsonBackupExporter exporter(library, [] { return QDateTime::currentDateTimeUtc(); });
    JsonBackupRestorer restorer(library);

    const BackupContents generated = generatedLibrary(songs);
    const QByteArray generatedBytes = BackupJsonEncoder::encode(generated, QDateTime::currentDateTimeUtc());
    // Fill the database through a restore, then measure on a full database.
    measure(restorer.restoreJson(generatedBytes));

    SizeResult result;
    std::optional<QByteArray> exported;
    result.exportRun = measure(storeInto(exporter.exportJson(), exported));
    result.restoreRun = measure(restorer.restoreJson(*exported));
    std::optional<BackupContents> restored;
    measure(storeInto(library.readEverything(), restored));
    result.ok = restored && *restored == generated;
    if (!result.ok) std::fprintf(stderr, "the restored library differs from the exported one\n");

    const QString size = QString::number(songs);
    metric(QStringLiteral("export_%1_songs").arg(size), result.exportRun.seconds * 1000, "ms");
    metric(QStringLiteral("export_%1_songs_longest_ui_stall").arg(size), result.exportRun.longestStallMs, "ms");
    metric(QStringLiteral("export_%1_songs_peak_memory_growth").arg(size), result.exportRun.memoryGrowthMb, "MB");
    metric(QStringLiteral("restore_%1_songs").arg(size), result.restoreRun.seconds * 1000, "ms");
    metric(QStringLiteral("restore_%1_songs_longest_ui_stall").arg(size), result.restoreRun.longestStallMs, "ms");
    metric(QStringLiteral("restore_%1_songs_peak_memory_growth").arg(size), result.restoreRun.memoryGrowthMb, "MB");
    metric(QStringLiteral("backup_%1_songs_size").arg(size), exported->size() / 1024.0, "KiB");
    measure(closeDatabase(database));
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid()) return 2;
    try {
        if (argc > 1) {
            const int songs = QString::fromLocal8Bit(argv[1]).toInt();
            if (songs < 1) return 2;
            return runSize(songs, folder.path()).ok ? 0 : 1;
        }
        const SizeResult small = runSize(100, folder.path());
        const SizeResult large = runSize(1000, folder.path());
        metric(QStringLiteral("export_1000_over_100"), large.exportRun.seconds / small.exportRun.seconds, "ratio");
        metric(QStringLiteral("restore_1000_over_100"), large.restoreRun.seconds / small.restoreRun.seconds, "ratio");
        return small.ok && large.ok ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
