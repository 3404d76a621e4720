/*
 * Tests the linked-audio import, picker and path-repair services against real files in a temporary
 * folder and a fake file dialog. Import copies a picked file into the linked_audio folder under
 * the support folder. The picker turns the dialog's reply into a picked file or an error. Repair
 * looks a missing file up by name in the documents and linked_audio folders. FixedStoragePaths
 * supplies those folders and counts how often they are asked for, so a test can also check that
 * repair never asked.
 */
#include "core/files/app_linked_audio_file_storage.h"
#include "core/files/fake_file_dialog_service.h"
#include "core/files/linked_audio_import_service.h"
#include "core/files/linked_audio_path_repair_service.h"
#include "core/files/linked_audio_picker.h"

#include "support/await_task.h"
#include "core/errors/orvanta_error.h"
#include "files_test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace orvanta {
namespace {

using namespace testing;

// The copy keeps the display name, but its stored path is checked only for its folder, its content
// and a lowercased extension: "Click.MP3" must end in ".mp3".
TEST(LinkedAudioImport, CopiesThePickedFileKeepingItsName) {
    TempDir root;
    FixedStoragePaths paths{root};
    AppLinkedAudioFileStorage storage{paths};
    CopyingLinkedAudioImportService importer{storage};
    const QString picked = writeFile(root.filePath("Music/Click.MP3"), "mp3");

    const PickedLinkedAudioFile copy = awaitTask(importer.importPickedAudioFile({picked, "Click.MP3"}));
    EXPECT_EQ(copy.name, "Click.MP3");
    EXPECT_EQ(QFileInfo(copy.path).path(), paths.linkedAudio());
    EXPECT_TRUE(copy.path.endsWith(".mp3"));
    EXPECT_EQ(readFile(copy.path), "mp3");

    // A source that does not exist fails with StateError naming its full path; reaching FAIL()
    // means the import wrongly succeeded.
    try {
        awaitTask(importer.importPickedAudioFile({root.filePath("gone.wav"), "gone.wav"}));
        FAIL() << "imported";
    } catch (const StateError& error) {
        EXPECT_EQ(error.text(), "Picked audio file does not exist: " + root.filePath("gone.wav"));
    }
}

// The first reply's path keeps its leading space on the way out. The second, empty reply stands
// for a cancelled dialog and yields nullopt. The request carries the title and nine extensions, in
// this order.
TEST(LinkedAudioPicker, AsksForOneAudioFileAndReturnsItsPathUntrimmed) {
    FakeFileDialogService dialogs;
    FilePickerLinkedAudioPicker picker{dialogs};
    dialogs.queueOpenReply(ChosenFile{" /music/take one.wav", "take one.wav"});
    dialogs.queueOpenReply(std::nullopt);

    EXPECT_EQ(awaitTask(picker.pickAudioFile()), (PickedLinkedAudioFile{" /music/take one.wav", "take one.wav"}));
    EXPECT_EQ(awaitTask(picker.pickAudioFile()), std::nullopt);
    ASSERT_EQ(dialogs.openRequests().size(), 2u);
    EXPECT_EQ(dialogs.openRequests()[0],
              (OpenAudioFileRequest{"Select audio file",
                                    {"aac", "aif", "aiff", "flac", "m4a", "mp3", "mp4", "ogg", "wav"}}));
}

// A path that is absent and one that is only whitespace ("  \t") are both rejected with the same
// message, while the test above shows a path with a leading space passes untrimmed.
TEST(LinkedAudioPicker, FileWithoutLocalPathIsAnError) {
    FakeFileDialogService dialogs;
    FilePickerLinkedAudioPicker picker{dialogs};
    for (const std::optional<QString>& path : {std::optional<QString>(), std::optional<QString>("  \t")}) {
        dialogs.queueOpenReply(ChosenFile{path, "remote.mp3"});
        try {
            awaitTask(picker.pickAudioFile());
            ADD_FAILURE() << "picked";
        } catch (const StateError& error) {
            EXPECT_EQ(error.text(), "Picked audio files must expose a local file path.");
        }
    }
}

class PathRepairTest : public ::testing::Test {
protected:
    TempDir root;
    FixedStoragePaths paths{root};
    AppLinkedAudioPathRepairService repair{paths};

    // The other fields are fixed at 1500, 70 and false so each test can check that repair leaves
    // them as they were.
    LinkedAudioFile repaired(const QString& filePath, const QString& displayName) {
        return awaitTask(repair.repairIfNeeded(LinkedAudioFile{filePath, displayName, 1500, 70, false}));
    }
    QString inDocuments(const QString& name) { return QDir(paths.documents()).filePath(name); }
    QString inLinkedAudio(const QString& name) { return QDir(paths.linkedAudio()).filePath(name); }
};

// Zero folder requests shows the stored path is checked before either folder is asked for.
TEST_F(PathRepairTest, ExistingFileIsReturnedWithoutAskingForFolders) {
    const QString path = writeFile(root.filePath("here.wav"));
    EXPECT_EQ(repaired(path, "Here"), (LinkedAudioFile{path, "Here", 1500, 70, false}));
    EXPECT_EQ(paths.requests(), 0);
}

// Both Song.mp3 and abc.mp3 exist, and the display name's file wins. In the second case the
// display name matches nothing, so the file name is taken from a Windows-style path that has
// backslashes and a trailing separator.
TEST_F(PathRepairTest, FindsByDisplayNameFirstThenFileNameKeepingOtherFields) {
    writeFile(inDocuments("Song.mp3"));
    writeFile(inDocuments("abc.mp3"));
    EXPECT_EQ(repaired("/old/place/abc.mp3", "Song.mp3"), (LinkedAudioFile{inDocuments("Song.mp3"), "Song.mp3", 1500, 70, false}));

    writeFile(inLinkedAudio("1234.wav"));
    EXPECT_EQ(repaired("C:\\Users\\me\\AppData\\linked_audio\\1234.wav\\", "Missing.wav").filePath, inLinkedAudio("1234.wav"));
}

TEST_F(PathRepairTest, NothingFoundLeavesTheRecordUnchanged) {
    // An empty display name names only the folders, which are not files.
    const LinkedAudioFile file{root.filePath("gone/x.wav"), "", 0, 100, true};
    EXPECT_EQ(awaitTask(repair.repairIfNeeded(file)), file);
}

// Every case must return the record unchanged. The cases cover climbing out of the folders through
// the display name, an absolute display name, climbing through the stored path with either
// separator, a link to a device, a named pipe and a directory that carries an audio extension.
TEST_F(PathRepairTest, StoredNamesNeverLeadOutOfTheTwoFoldersNorToNonRegularFiles) {
    // Files beside the folders that a crafted name would reach by joining.
    writeFile(root.filePath("secret.wav"));
    writeFile(QDir(paths.support()).filePath("orvanta.sqlite"));
    // The link, the pipe and the directory sit inside documents under names a lookup would match,
    // so only the regular-file check can turn them away.
    ASSERT_TRUE(QFile::link("/dev/zero", inDocuments("zero.wav")));
    ASSERT_EQ(mkfifo(QFile::encodeName(inDocuments("pipe.wav")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(inDocuments("folder.wav")));

    struct Case {
        QString filePath;
        QString displayName;
    };
    const std::vector<Case> cases{
        {"gone", "../secret.wav"},
        {"gone", root.filePath("secret.wav")},
        {"../orvanta.sqlite", "x"},
        {"..\\..\\secret.wav", ".."},
        {"/dev/zero", "zero.wav"},
        {"gone", "pipe.wav"},
        {"gone", "folder.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.filePath + " | " + c.displayName).toStdString());
        const LinkedAudioFile file{c.filePath, c.displayName, 0, 100, true};
        EXPECT_EQ(awaitTask(repair.repairIfNeeded(file)), file);
    }

    // The last component alone is still looked for inside the folders.
    writeFile(inDocuments("secret.wav"));
    // Only once secret.wav exists inside documents does the same crafted name resolve, and then
    // only to that copy.
    EXPECT_EQ(repaired("gone", "../../secret.wav").filePath, inDocuments("secret.wav"));
}

}  // namespace
}  // namespace orvanta
