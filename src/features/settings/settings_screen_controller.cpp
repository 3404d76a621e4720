/*
 * Runs the backup export and import as coroutines and reports their progress through publish,
 * which replaces the state with a changed copy and emits stateChanged. Export takes JSON bytes
 * from the exporter, asks the user for a path and writes the bytes on a worker. Import asks for a
 * file, reads it on a worker within a size limit, asks the confirm callback, then lets the
 * restorer replace the data and runs onRestored. After every await, each operation checks through
 * a QPointer that the controller still exists. Any exception becomes one error message. The screen
 * answers the import question with answerImportConfirmation, whose signal askOnScreen is waiting
 * for.
 */
#include "features/settings/settings_screen_controller.h"

#include "core/async/async_guard.h"
#include "core/backup/json_backup_exporter.h"
#include "core/backup/json_backup_restorer.h"
#include "core/errors/orvanta_error.h"
#include "core/files/file_dialog_service.h"
#include "core/files/regular_file.h"
#include "core/files/run_on_worker.h"
#include "core/logging/logger.h"
#include "core/logging/stack_trace.h"

#include <QCoro/QCoroSignal>
#include <QFile>
#include <QPointer>
#include <QSaveFile>

namespace orvanta {

namespace {

const Logger log("SettingsScreenController");

// Outcome of file work done off the UI loop: an error text, or bytes read.
struct FileOutcome {
    QByteArray bytes;
    // An empty error means success; the bytes are only set by a successful read.
    QString error;
};

// Replaces the file at path as a whole: a failed write leaves the old file as it was.
FileOutcome writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // A short write counts as a failure, and commit is then never reached; an uncommitted
    // QSaveFile discards its temporary file and leaves the target untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return {{}, QStringLiteral("Could not write %1: %2").arg(path, file.errorString())};
    }
    return {};
}

FileOutcome readBackup(const QString& path, qint64 maxBytes) {
    // Directories and other non-regular paths are rejected before any open is tried.
    if (!isRegularFile(path)) return {{}, QStringLiteral("Not a regular file: %1").arg(path)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {{}, QStringLiteral("Could not read %1: %2").arg(path, file.errorString())};
    }
    // Reads one byte past the limit, so an oversized file is detected without reading it whole.
    // With the 64 MiB limit, a file of exactly 64 MiB passes and one of 64 MiB + 1 byte fails.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes) return {{}, QStringLiteral("Backup file is too large (more than 64 MiB).")};
    if (file.error() != QFileDevice::NoError) {
        return {{}, QStringLiteral("Could not read %1: %2").arg(path, file.errorString())};
    }
    return {std::move(bytes), {}};
}

void logFailure(const QString& message, std::exception_ptr error) {
    // The stack trace is captured here at the log call, not where the error was thrown.
    log.log(LogLevel::Warning, message, errorText(error), StackTrace::capture());
}

}  // namespace

SettingsScreenController::SettingsScreenController(JsonBackupExporter& exporter, JsonBackupRestorer& restorer,
                                                   FileDialogService& dialogs, std::function<void()> onRestored,
                                                   QObject* parent)
    : QObject(parent), exporter_(exporter), restorer_(restorer), dialogs_(dialogs),
      onRestored_(std::move(onRestored)) {}

void SettingsScreenController::publish(const SettingsScreenState::Changes& changes) {
    state_ = state_.copyWith(changes);
    emit stateChanged();
}

QCoro::Task<bool> SettingsScreenController::saveBackupFile(QByteArray bytes) {
    SaveFileRequest request{QStringLiteral("Save Backup"), QStringLiteral("Orvanta-Backup.json"),
                            {QStringLiteral("json")}, QStringLiteral("json")};
    const auto path = co_await dialogs_.saveFile(std::move(request));
    // A null path means the dialog was cancelled: false is returned with no error.
    if (!path) co_return false;
    const QString target = *path;
    // Path and bytes are captured by value, so the worker's closure holds its own copies while
    // this coroutine is suspended.
    auto writing = runOnWorker([target, bytes] { return writeWhole(target, bytes); });
    const FileOutcome outcome = co_await writing;
    // Raised as IoError so that exportBackup's catch turns it into the screen's error message.
    if (!outcome.error.isEmpty()) throw IoError(outcome.error);
    co_return true;
}

QCoro::Task<std::optional<QByteArray>> SettingsScreenController::pickBackupFile() {
    // The audio-file open dialog is reused here, with a json filter.
    OpenAudioFileRequest request{QStringLiteral("Open Backup"), {QStringLiteral("json")}};
    const auto chosen = co_await dialogs_.openAudioFile(std::move(request));
    if (!chosen) co_return std::nullopt;
    // A choice without a local path is an error, unlike a cancelled dialog, which returns nullopt.
    if (!chosen->path) throw IoError(QStringLiteral("The chosen backup is not a local file."));
    const QString path = *chosen->path;
    auto reading = runOnWorker([path] { return readBackup(path, maxBackupBytes); });
    FileOutcome outcome = co_await reading;
    if (!outcome.error.isEmpty()) throw IoError(outcome.error);
    co_return std::move(outcome.bytes);
}

QCoro::Task<void> SettingsScreenController::exportBackup() {
    QPointer<SettingsScreenController> self(this);
    // Both old messages are cleared at the start, so no stale result shows while the export runs.
    publish({.isExporting = true, .clearErrorMessage = true, .clearSuccessMessage = true});
    std::exception_ptr failure;
    bool written = false;
    try {
        QByteArray bytes = co_await exporter_.exportJson();
        // If the controller was destroyed during the await, it returns without touching any
        // member.
        if (!self) co_return;
        written = co_await saveBackupFile(std::move(bytes));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        logFailure(QStringLiteral("Failed to export backup."), failure);
        publish({.isExporting = false, .errorMessage = QStringLiteral("Export failed: ") + errorText(failure)});
    } else if (written) {
        publish({.isExporting = false, .successMessage = QStringLiteral("Backup exported successfully.")});
    } else {
        // A cancelled save dialog ends the export quietly: the busy flag is cleared and no message
        // is set.
        publish({.isExporting = false});
    }
}

QCoro::Task<void> SettingsScreenController::importBackup(std::function<QCoro::Task<bool>()> confirm) {
    QPointer<SettingsScreenController> self(this);
    publish({.isImporting = true, .clearErrorMessage = true, .clearSuccessMessage = true});
    std::exception_ptr failure;
    bool restored = false;
    try {
        auto bytes = co_await pickBackupFile();
        if (!self) co_return;
        if (bytes) {
            // The question is asked only after a file was picked and read; a cancelled pick never
            // reaches confirm.
            auto question = confirm();
            const bool replace = co_await std::move(question);
            if (!self) co_return;
            // A false answer ends the import without restoring, just like a cancelled pick.
            if (replace) {
                co_await restorer_.restoreJson(std::move(*bytes));
                restored = true;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        logFailure(QStringLiteral("Failed to import backup."), failure);
        publish({.isImporting = false, .errorMessage = QStringLiteral("Import failed: ") + errorText(failure)});
    } else if (restored) {
        // The callback runs before the success message is published, so the editors are already
        // cleared when the screen updates.
        if (onRestored_) onRestored_();
        publish({.isImporting = false, .successMessage = QStringLiteral("Backup restored successfully.")});
    } else {
        publish({.isImporting = false});
    }
}

QCoro::Task<bool> SettingsScreenController::askOnScreen() {
    // Asked on the next turn of the loop, so the answer can never come before we listen.
    QMetaObject::invokeMethod(this, &SettingsScreenController::importConfirmationRequested, Qt::QueuedConnection);
    // The coroutine stays suspended, with isImporting still true, until answerImportConfirmation
    // emits the answer.
    const bool replace = co_await qCoro(this, &SettingsScreenController::importConfirmationAnswered);
    co_return replace;
}

void SettingsScreenController::startExport() { spawnGuarded(exportBackup()); }

void SettingsScreenController::startImport() {
    // The lambda captures this; each confirmation it makes waits on this controller's signals.
    spawnGuarded(importBackup([this] { return askOnScreen(); }));
}

// Only an askOnScreen that is currently suspended receives the answer; when none is waiting, the
// emit changes nothing.
void SettingsScreenController::answerImportConfirmation(bool replace) { emit importConfirmationAnswered(replace); }

}  // namespace orvanta
