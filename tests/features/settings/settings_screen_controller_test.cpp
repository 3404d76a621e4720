/*
 * Tests the settings screen controller over a real backup database in a temporary folder, with a
 * fake file dialog service. Export writes through the save dialog. Import first asks for
 * confirmation through a coroutine the caller supplies, then restores and calls the restored
 * callback. Each failure leaves an error text with a fixed prefix and the tables unchanged. The
 * fixture stores a fixed library first, so each test starts from the same dump. The tests also
 * check copyWith's merge rules and which message survives when one operation runs inside the
 * other.
 */
#include "features/settings/settings_screen_controller.h"

#include "core/backup/format/backup_contents.h"
#include "core/files/fake_file_dialog_service.h"
#include "core/logging/logger.h"
#include "core/backup/backup_test_library.h"
#include "support/await_task.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace orvanta;
using orvanta::testing::awaitTask;

namespace {

// Counts each confirmation asked for and answers with value; asked stays 0 when the dialog is
// cancelled before any confirmation.
QCoro::Task<bool> answer(bool value, int* asked) {
    ++*asked;
    co_return value;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // In a void helper, a failed ASSERT only returns from the helper, and the calling test goes
    // on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct SettingsFixture : ::testing::Test {
    orvanta::testing::TempDir dir;
    orvanta::testing::BackupDatabase db{dir.filePath("library.db")};
    FakeFileDialogService dialogs;
    int restoredCalls = 0;
    // Declared after db and dialogs, so both exist before the controller is built with references
    // to them.
    SettingsScreenController controller{db.exporter, db.restorer, dialogs, [this] { ++restoredCalls; }};
    int asked = 0;

    // Seeds a known library so table dumps taken before and after an operation can be compared.
    void SetUp() override { db.store(orvanta::testing::fixedLibrary()); }

    void importWith(const QString& path, bool confirm = true) {
        // The display name is the path's last segment, the same form as a dialog's reply.
        dialogs.queueOpenReply(ChosenFile{path, QFileInfo(path).fileName()});
        awaitTask(controller.importBackup([this, confirm] { return answer(confirm, &asked); }));
    }
};

}  // namespace

TEST(SettingsScreenState, ClearFlagsWinAndAbsentMessagesKeepTheCurrentOne) {
    const SettingsScreenState shown{.errorMessage = QString("e"), .successMessage = QString("s")};
    // An empty update gives back an equal state.
    EXPECT_EQ(shown.copyWith({}), shown);
    EXPECT_EQ(shown.copyWith({.isExporting = true}).errorMessage, QString("e"));
    // A clear flag wins over a new message given in the same update.
    EXPECT_FALSE(shown.copyWith({.errorMessage = QString("x"), .clearErrorMessage = true}).errorMessage);
    EXPECT_EQ(shown.copyWith({.clearSuccessMessage = true}).errorMessage, QString("e"));
    EXPECT_FALSE(shown.copyWith({.clearSuccessMessage = true}).successMessage);
    EXPECT_EQ(shown.copyWith({.successMessage = QString("n")}).successMessage, QString("n"));
}

TEST_F(SettingsFixture, ExportWritesTheBackupAndACancelledDialogLeavesNoMessage) {
    const QString target = dir.filePath("Orvanta-Backup.json");
    // A file already at the target is overwritten: afterwards its content equals a fresh export.
    writeFile(target, "old");
    dialogs.queueSaveReply(target);
    awaitTask(controller.exportBackup());
    EXPECT_EQ(controller.state().successText(), "Backup exported successfully.");
    EXPECT_FALSE(controller.state().isExporting);
    EXPECT_EQ(readFile(target), awaitTask(db.exporter.exportJson()));
    ASSERT_EQ(dialogs.saveRequests().size(), 1u);
    EXPECT_EQ(dialogs.saveRequests()[0],
              (SaveFileRequest{"Save Backup", "Orvanta-Backup.json", {"json"}, "json"}));

    awaitTask(controller.exportBackup());  // no reply queued: cancelled
    // The cancel also drops the earlier success message, leaving the default state.
    EXPECT_EQ(controller.state(), SettingsScreenState{});
}

TEST_F(SettingsFixture, AFailedExportWriteNamesTheFileAndTouchesNothing) {
    CapturingLogSink logs;
    const QString folder = dir.filePath("a-folder");
    QDir().mkpath(folder);
    // Choosing a folder as the save target makes the write fail; the error names that path and the
    // folder is left in place.
    dialogs.queueSaveReply(folder);
    awaitTask(controller.exportBackup());
    EXPECT_TRUE(controller.state().errorText().startsWith("Export failed: Could not write " + folder))
        << controller.state().errorText().toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "Failed to export backup."));
}

TEST_F(SettingsFixture, ImportReplacesTheLibraryOnlyAfterConfirmation) {
    const QString backup = dir.filePath("backup.json");
    writeFile(backup, awaitTask(db.exporter.exportJson()));
    const auto before = db.dumpTables();

    // No open reply is queued, so the dialog cancels before any confirmation is asked and the
    // state stays at its default.
    awaitTask(controller.importBackup([this] { return answer(true, &asked); }));  // dialog cancelled
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(controller.state(), SettingsScreenState{});

    // Declining the confirmation leaves no message and runs no restore.
    importWith(backup, false);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(controller.state(), SettingsScreenState{});
    EXPECT_EQ(restoredCalls, 0);

    importWith(backup, true);
    EXPECT_EQ(controller.state().successText(), "Backup restored successfully.");
    EXPECT_EQ(restoredCalls, 1);
    // Restoring the export of the same library gives back identical tables.
    EXPECT_EQ(db.dumpTables(), before);
    EXPECT_EQ(dialogs.openRequests().back(), (OpenAudioFileRequest{"Open Backup", {"json"}}));
}

TEST_F(SettingsFixture, BadBackupFilesFailWithTheirReasonAndChangeNothing) {
    CapturingLogSink logs;
    const auto before = db.dumpTables();
    const QString notJson = dir.filePath("not.json");
    writeFile(notJson, "not json");
    const QString badUtf8 = dir.filePath("bad.json");
    // An invalid UTF-8 byte sits inside a JSON string, so only the text check can reject it.
    writeFile(badUtf8, "{\"schemaVersion\": \"\xff\"}");
    const QString folder = dir.filePath("folder.json");
    QDir().mkpath(folder);
    const QString fifo = dir.filePath("fifo.json");
    // A named pipe is rejected as not a regular file, so the import never waits to read from it.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = dir.filePath("huge.json");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte past maxBackupBytes; resize grows the file without writing any data.
        ASSERT_TRUE(file.resize(SettingsScreenController::maxBackupBytes + 1));
    }
    // This path is never created, so it fails the same check as the folder.
    const QString removed = dir.filePath("removed.json");

    struct Case { QString path; QString prefix; };
    const Case cases[] = {
        {notJson, "Import failed: Backup is not valid JSON: "},
        {badUtf8, "Import failed: Backup is not valid UTF-8 text."},
        {folder, "Import failed: Not a regular file: " + folder},
        {fifo, "Import failed: Not a regular file: " + fifo},
        {huge, "Import failed: Backup file is too large (more than 64 MiB)."},
        {removed, "Import failed: Not a regular file: " + removed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        importWith(c.path);
        // Only the prefix is checked, because some messages carry detail after it.
        EXPECT_TRUE(controller.state().errorText().startsWith(c.prefix)) << controller.state().errorText().toStdString();
        EXPECT_FALSE(controller.state().isImporting);
    }
    // A choice with no local path, the form a dialog gives for an item that is not on disk.
    dialogs.queueOpenReply(ChosenFile{std::nullopt, "remote.json"});
    awaitTask(controller.importBackup([this] { return answer(true, &asked); }));
    EXPECT_EQ(controller.state().errorText(), "Import failed: The chosen backup is not a local file.");
    EXPECT_EQ(db.dumpTables(), before);
    EXPECT_EQ(restoredCalls, 0);
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "Failed to import backup."));
}

TEST_F(SettingsFixture, StartingAnOperationClearsTheOtherOnesMessageAndTheLastToFinishSetsIt) {
    const QString backup = dir.filePath("backup.json");
    writeFile(backup, awaitTask(db.exporter.exportJson()));
    dialogs.queueSaveReply(dir.filePath("out.json"));
    awaitTask(controller.exportBackup());
    ASSERT_EQ(controller.state().successText(), "Backup exported successfully.");

    // Import starts (clears the message), then an export runs to its end while the import waits.
    dialogs.queueOpenReply(ChosenFile{backup, "backup.json"});
    bool exported = false;
    // The confirmation runs a whole export while the import waits on it; the export finishing must
    // not end the import's busy flag.
    auto import = controller.importBackup([&]() -> QCoro::Task<bool> {
        EXPECT_TRUE(controller.state().isImporting);
        EXPECT_FALSE(controller.state().successMessage);
        dialogs.queueSaveReply(dir.filePath("out2.json"));
        co_await controller.exportBackup();
        exported = true;
        EXPECT_TRUE(controller.state().isImporting);
        co_return true;
    });
    awaitTask(std::move(import));
    EXPECT_TRUE(exported);
    // Only the operation that finishes last leaves its message: the export's message is gone and
    // no busy flag remains.
    EXPECT_EQ(controller.state(), (SettingsScreenState{.successMessage = QString("Backup restored successfully.")}));
}
