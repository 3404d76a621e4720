// orvanta_bench_backup [songs]
//
// Builds a library of generated songs (64 bars, 2 count-in bars, 4 tempo changes, 2 loops, 8 events
// half with cues, 8 patterns, half with linked audio), 50 setlists of 20 items with 2 steps each and
// 100 presets, then measures the backup's export and its restore into a database that already holds
// such a library (every beatmap rebuilt). Without an argument it runs 100 and 1,000 songs and prints
// how the larger scales against the smaller. Exits non-zero only when a restore does not give back
// what was exported.

#include "generated_backup_library.h"
#include "bench_report.h"
#include "ui_loop_timing.h"

#include "core/backup/format/backup_json_encoder.h"
#include "core/backup/json_backup_exporter.h"
#include "core/backup/json_backup_restorer.h"
#include "core/backup/sqlite_backup_library.h"
#include "core/db/app_database.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <optional>

using namespace orvanta;
using namespace std::chrono_literals;

using bench::generatedLibrary;

namespace {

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

QCoro::Task<void> closeDatabase(AppDatabase& database) {
    auto closing = database.close();
    co_await closing;
}

// The task's time and longest UI-loop stall, and how far the peak resident memory grew meanwhile.
Measured measure(QCoro::Task<void> task) {
    resetPeakMemory();
    const long rssBefore = memoryKb().second;
    const bench::UiLoopTiming timing = bench::timeOnUiLoop(std::move(task));
    return {timing.totalMs / 1000, timing.longestStallMs, std::max(0L, memoryKb().first - rssBefore) / 1024.0};
}

using bench::metric;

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
