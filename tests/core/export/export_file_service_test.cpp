/*
 * Tests the desktop export file service, which asks a fake dialog for a destination and copies an
 * exported MP3 there. Replies are queued and consumed in order, one for each save call, and the
 * fake records every request so its title, suggested name and filters can be checked.
 */
#include "core/export/export_file_service.h"
#include "core/files/fake_file_dialog_service.h"
#include "support/temp_dir.h"
#include "wait_outcome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

// A failed ASSERT here returns only from this helper, not from the calling test.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // An unreadable file reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(DesktopExportFileService, OffersEachPartInOrderAndReplacesExistingFiles) {
    TempDir exported;
    TempDir chosen;
    auto dialogs = std::make_shared<FakeFileDialogService>();
    DesktopExportFileService service(dialogs);
    writeFile(exported.filePath("Gig_part01.mp3"), "one");
    writeFile(exported.filePath("Gig_part02.mp3"), "two");
    // The destination already exists and is longer than the new content, so the check below shows
    // it is fully replaced rather than overwritten in place.
    writeFile(chosen.filePath("b.mp3"), "old and longer");
    dialogs->queueSaveReply(chosen.filePath("a.mp3"));
    dialogs->queueSaveReply(chosen.filePath("b.mp3"));

    for (const char* name : {"Gig_part01.mp3", "Gig_part02.mp3"})
        EXPECT_TRUE(waitOutcome(service.saveExportedFile(exported.filePath(name), name)).finished);

    ASSERT_EQ(dialogs->saveRequests().size(), 2u);
    // The request carries the dialog title, the suggested name, the "mp3" filter list and the
    // default extension.
    EXPECT_EQ(dialogs->saveRequests()[0], (SaveFileRequest{"Save Export", "Gig_part01.mp3", {"mp3"}, "mp3"}));
    EXPECT_EQ(dialogs->saveRequests()[1].suggestedName, "Gig_part02.mp3");
    EXPECT_EQ(readFile(chosen.filePath("a.mp3")), "one");
    EXPECT_EQ(readFile(chosen.filePath("b.mp3")), "two");
    EXPECT_EQ(readFile(exported.filePath("Gig_part01.mp3")), "one");  // the export stays
    EXPECT_EQ(QDir(chosen.path()).entryList(QDir::Files).size(), 2);   // no temporary left over
}

// A dialog reply of nullopt means the user cancelled; the save still finishes and copies nothing.
TEST(DesktopExportFileService, CancelSelfSaveAndFailuresLoseNothing) {
    TempDir dir;
    auto dialogs = std::make_shared<FakeFileDialogService>();
    DesktopExportFileService service(dialogs);
    const QString file = dir.filePath("x.mp3");
    writeFile(file, "audio");

    dialogs->queueSaveReply(std::nullopt);
    EXPECT_TRUE(waitOutcome(service.saveExportedFile(file, "x.mp3")).finished);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"x.mp3"});

    // Choosing the source itself as the destination must leave its contents intact.
    dialogs->queueSaveReply(file);
    EXPECT_TRUE(waitOutcome(service.saveExportedFile(file, "x.mp3")).finished);
    EXPECT_EQ(readFile(file), "audio");

    writeFile(dir.filePath("keep.mp3"), "precious");
    dialogs->queueSaveReply(dir.filePath("keep.mp3"));
    // A missing source fails with its path in the message and leaves the chosen file untouched.
    const auto gone = waitOutcome(service.saveExportedFile(dir.filePath("gone.mp3"), "gone.mp3"));
    EXPECT_EQ(gone.error, "Exported file not found: " + dir.filePath("gone.mp3"));
    EXPECT_EQ(readFile(dir.filePath("keep.mp3")), "precious");

    // A destination in a folder that does not exist ends the save with an error.
    dialogs->queueSaveReply(dir.filePath("no/such/folder/y.mp3"));
    EXPECT_TRUE(waitOutcome(service.saveExportedFile(file, "y.mp3")).error);
}
