// orvanta_bench_settings [songs]
//
// The settings screen's work as the user meets it: a backup export and an import of a generated
// library (1,000 songs by default) through the settings controller on a temporary database, with
// the longest stall of the UI loop and the totals; then the update check against a local server
// answering at once, against a refused connection and against a silent server (the last one only
// at the full size: it takes the whole 10 s time-out). Exits non-zero only when an operation does
// not end the way it should.

#include "generated_backup_library.h"
#include "load_average.h"
#include "bench_report.h"
#include "ui_loop_timing.h"

#include "core/backup/format/backup_json_encoder.h"
#include "core/backup/json_backup_exporter.h"
#include "core/backup/json_backup_restorer.h"
#include "core/backup/sqlite_backup_library.h"
#include "core/db/app_database.h"
#include "core/files/fake_file_dialog_service.h"
#include "core/updates/qt_http_client.h"
#include "core/updates/update_checker.h"
#include "features/settings/settings_screen_controller.h"
#include "support/local_http_server.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace orvanta;
using orvanta::testing::httpReply;
using orvanta::testing::LocalHttpServer;

namespace {

using bench::metric;
using Measured = bench::UiLoopTiming;

// Times the settings screen's backup export and import and the update check. A generated library
// is first restored into a temporary SQLite database. Export and import then run through the
// settings controller, with the fake dialog service's replies queued before each call. The update
// checks run against a local answering server, a refused URL and, optionally, a silent server.
// Each coroutine is driven to its end by `measure`, which reports total time and the longest
// UI-loop stall. Success is judged by the controller's success message and by whether each check
// found an update.
Measured measure(QCoro::Task<void> task) { return bench::timeOnUiLoop(std::move(task)); }

// The import's confirmation callback: it accepts at once, so the import goes ahead without a
// prompt.
QCoro::Task<bool> confirmed() { co_return true; }

QCoro::Task<void> importConfirmed(SettingsScreenController& controller) {
    auto importing = controller.importBackup([] { return confirmed(); });
    co_await std::move(importing);
}

// The checker reports version 1.2.3, so a manifest announcing 2.0.0 should count as an update. The
// result goes out through `found` because the measured task returns nothing.
QCoro::Task<void> checkOnce(const QUrl& manifest, std::optional<UpdateInfo>& found) {
    QtHttpClient http;
    UpdateChecker checker(http, QStringLiteral("1.2.3"), manifest);
    found = co_await checker.checkForUpdate();
}

// Closing runs under `measure`, so the loop turns until the close finishes, before `database`
// leaves scope.
QCoro::Task<void> closeDatabase(AppDatabase& database) {
    auto closing = database.close();
    co_await closing;
}

// The median of a few checks' times to their result.
double medianCheckMs(const QUrl& manifest, int runs, bool expectUpdate, bool& ok) {
    // `ok` is only ever cleared, so one wrong result in any run marks the whole set wrong.
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        std::optional<UpdateInfo> found;
        times.push_back(measure(checkOnce(manifest, found)).totalMs);
        if (found.has_value() != expectUpdate) ok = false;
    }
    // With 5 runs the sorted times give index 5 / 2 = 2, the third fastest.
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool runBackup(int songs, const QString& folder) {
    DatabaseOptions options;
    options.filePath = folder + QStringLiteral("/settings_bench.sqlite");
    AppDatabase database(options);
    SqliteBackupLibrary library(database);
    JsonBackupExporter exporter(library, [] { return QDateTime::currentDateTimeUtc(); });
    JsonBackupRestorer restorer(library);
    FakeFileDialogService dialogs;
    SettingsScreenController controller(exporter, restorer, dialogs, {});

    // Seeds the database with `songs` songs; the restore's timing is discarded.
    measure(restorer.restoreJson(BackupJsonEncoder::encode(bench::generatedLibrary(songs), QDateTime::currentDateTimeUtc())));

    const QString path = folder + QStringLiteral("/Orvanta-Backup.json");
    // Queued before the export so the fake save dialog answers with this path.
    dialogs.queueSaveReply(path);
    const Measured exported = measure(controller.exportBackup());
    // Success is matched on the exact message text, so a reworded message reads as a failure.
    const bool exportOk = controller.state().successMessage == QStringLiteral("Backup exported successfully.");
    // The import reads back the very file the export just wrote.
    dialogs.queueOpenReply(ChosenFile{path, QStringLiteral("Orvanta-Backup.json")});
    const Measured imported = measure(importConfirmed(controller));
    const bool importOk = controller.state().successMessage == QStringLiteral("Backup restored successfully.");
    measure(closeDatabase(database));

    const QString size = QString::number(songs);
    // Names carry the size, e.g. "settings_export_1000_songs".
    metric(QStringLiteral("settings_export_%1_songs").arg(size), exported.totalMs, "ms");
    metric(QStringLiteral("settings_export_%1_songs_longest_ui_stall").arg(size), exported.longestStallMs, "ms");
    metric(QStringLiteral("settings_import_%1_songs").arg(size), imported.totalMs, "ms");
    metric(QStringLiteral("settings_import_%1_songs_longest_ui_stall").arg(size), imported.longestStallMs, "ms");
    if (!exportOk || !importOk) std::fprintf(stderr, "export or import did not succeed\n");
    return exportOk && importOk;
}

bool runUpdateChecks(bool withSilentServer) {
    bool ok = true;
    const QByteArray manifest =
        R"({"version":"2.0.0","release_notes":"n","platforms":{"windows":{"download_url":"https://example.invalid/o.exe"}}})";
    // Every request gets the same 200 reply with the manifest.
    LocalHttpServer answering([&](const QByteArray&) { return httpReply(200, manifest); });
    metric(QStringLiteral("update_check_local_answer"), medianCheckMs(answering.url(), 5, true, ok), "ms");
    // A refused connection must end with no update found.
    metric(QStringLiteral("update_check_refused"), medianCheckMs(orvanta::testing::refusedUrl(), 5, false, ok), "ms");
    if (withSilentServer) {
        // An empty reply, so the check has to wait out its time-out; the metric is given in
        // seconds.
        LocalHttpServer silent([](const QByteArray&) { return QByteArray(); });
        std::optional<UpdateInfo> found;
        const double ms = measure(checkOnce(silent.url(), found)).totalMs;
        metric(QStringLiteral("update_check_silent_server"), ms / 1000, "s");
        if (found) ok = false;
    }
    if (!ok) std::fprintf(stderr, "an update check did not give the expected result\n");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid()) return 2;
    // A non-numeric argument parses as 0 and is then rejected by the check below with exit code 2.
    const int songs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    if (songs < 1) return 2;
    try {
        printLoadAverage();
        // Both stages always run; the result is combined only afterwards.
        const bool backupOk = runBackup(songs, folder.path());
        // The silent-server check runs only at 1,000 songs or more.
        const bool checksOk = runUpdateChecks(songs >= 1000);
        printLoadAverage();
        return backupOk && checksOk ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
