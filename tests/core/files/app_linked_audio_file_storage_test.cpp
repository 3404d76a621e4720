/*
 * Tests of the app-owned store for linked audio. storedCopyExtension picks the extension a stored
 * copy keeps. Each copy gets a fresh UUID name in the linked-audio folder and leaves nothing
 * behind on failure. Deletion removes only regular files directly in that folder. The fixture
 * builds the storage over fixed paths in a temporary root and captures Fine-level logs, so
 * outcomes can be checked by their log lines.
 */
#include "core/files/app_linked_audio_file_storage.h"

#include "support/await_task.h"
#include "core/errors/orvanta_error.h"
#include "files_test_support.h"

#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace orvanta {
namespace {

using namespace testing;

TEST(StoredCopyExtension, KeepsOnlyShortPlainExtensionsLowerCased) {
    struct Case {
        const char* name;
        const char* extension;
    };
    // Only the last path component and its last dot count. The extension must be 1 to 8 plain
    // ASCII characters without spaces: "abcdefgh" passes and "abcdefghi" fails. A leading dot, as
    // in ".hidden", gives none, and "dots.wav/../x" ends in "x".
    for (const auto& c : std::vector<Case>{{"Take 3.WAV", ".wav"},
                                           {"song.final.Mp3", ".mp3"},
                                           {"C:\\Music\\Click.MP3", ".mp3"},
                                           {"/music/live.set/intro.aiff", ".aiff"},
                                           {"README", ""},
                                           {".hidden", ""},
                                           {"..", ""},
                                           {"folder.d/README", ""},
                                           {"trailing.", ""},
                                           {"spaced.m p3", ""},
                                           {"accent.flacé", ""},
                                           {"long.abcdefghi", ""},
                                           {"eight.abcdefgh", ".abcdefgh"},
                                           {"dots.wav/../x", ""}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(storedCopyExtension(QString::fromUtf8(c.name)), QString::fromUtf8(c.extension));
    }
}

class LinkedAudioStorageTest : public ::testing::Test {
protected:
    TempDir root;
    FixedStoragePaths paths{root};
    FineLogging fine;
    CapturingLogSink logs;
    AppLinkedAudioFileStorage storage{paths};

    // Blocks until the deletion task ends.
    void remove(const QString& path) { awaitTask(storage.deleteFromStorage(path)); }
    // The skip line names the path exactly as it was passed.
    void expectSkipped(const QString& path) {
        EXPECT_TRUE(logs.contains(LogLevel::Fine, "Skipping delete — file is not in app-owned storage: " + path));
    }
};

TEST_F(LinkedAudioStorageTest, CopiesUnderNewUuidAndLowerCaseExtensionCreatingTheFolder) {
    const QString source = writeFile(root.filePath("music/Click.MP3"), "click bytes");
    // The folder does not exist yet, so the first copy has to create it.
    ASSERT_FALSE(QFileInfo::exists(paths.linkedAudio()));
    const QString first = awaitTask(storage.copyToStorage(source, "Click.MP3"));
    const QString second = awaitTask(storage.copyToStorage(source, "Click.MP3"));

    // A version-4 UUID: the third group starts with 4 and the fourth with 8, 9, a or b, in
    // lower-case hex, followed by the source's extension lower-cased.
    const QRegularExpression storedName("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.mp3$");
    for (const QString& copy : {first, second}) {
        EXPECT_EQ(QFileInfo(copy).path(), paths.linkedAudio());
        EXPECT_TRUE(storedName.match(QFileInfo(copy).fileName()).hasMatch()) << copy.toStdString();
        EXPECT_EQ(readFile(copy), "click bytes");
        EXPECT_TRUE(logs.contains(LogLevel::Fine, "Copied linked audio to storage: " + copy));
    }
    // The same source copied twice gives two distinct files and leaves the source untouched.
    EXPECT_NE(first, second);
    EXPECT_EQ(readFile(source), "click bytes");
    EXPECT_EQ(entriesOf(paths.linkedAudio()).size(), 2);
}

TEST_F(LinkedAudioStorageTest, MissingOrNonRegularSourceFailsBeforeTouchingTheFolder) {
    // A missing file, a directory and a character device all fail with the same "does not exist"
    // text.
    for (const QString& source : {root.filePath("gone.wav"), root.path(), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(source.toStdString());
        try {
            awaitTask(storage.copyToStorage(source, "x.wav"));
            ADD_FAILURE() << "copied";
        } catch (const StateError& error) {
            EXPECT_EQ(error.text(), "Source audio file does not exist: " + source);
        }
    }
    // The checks fail before the folder is created.
    EXPECT_FALSE(QFileInfo::exists(paths.linkedAudio()));
}

TEST_F(LinkedAudioStorageTest, FailedCopyLeavesNothingBehind) {
    // A read that fails part-way: /proc/self/mem is a regular file whose first page cannot be read.
    EXPECT_THROW(awaitTask(storage.copyToStorage("/proc/self/mem", "mem.wav")), IoError);
    // The partly written copy is removed.
    EXPECT_TRUE(entriesOf(paths.linkedAudio()).isEmpty());

    // A rename that fails at the end: a folder already stands at the target name.
    AppLinkedAudioFileStorage fixedNames{paths, [] { return QStringLiteral("fixed"); }};
    ASSERT_TRUE(QDir().mkpath(QDir(paths.linkedAudio()).filePath("fixed.wav")));
    const QString source = writeFile(root.filePath("take.wav"), QByteArray(3 << 20, 'x'));
    EXPECT_THROW(awaitTask(fixedNames.copyToStorage(source, "take.wav")), IoError);
    // Only the pre-existing folder remains; the temporary copy is gone.
    EXPECT_EQ(entriesOf(paths.linkedAudio()), QStringList{"fixed.wav"});
}

TEST_F(LinkedAudioStorageTest, DeletesRegularFilesInTheFolderOnly) {
    const QString inside = writeFile(QDir(paths.linkedAudio()).filePath("a.wav"));
    remove(inside);
    EXPECT_FALSE(QFileInfo::exists(inside));
    EXPECT_TRUE(logs.contains(LogLevel::Fine, "Deleted linked audio from storage: " + inside));

    logs.clear();
    // Deleting a file that is already gone logs nothing.
    remove(inside);  // already gone: nothing, not even a line
    EXPECT_TRUE(logs.records().empty());
}

TEST_F(LinkedAudioStorageTest, NeverDeletesOutsideTheFolder) {
    const QString folder = paths.linkedAudio();
    writeFile(QDir(folder).filePath("keep.wav"));
    const QString database = writeFile(QDir(paths.support()).filePath("orvanta.sqlite"));
    const QString sibling = writeFile(QDir(paths.support()).filePath("linked_audio_old/a.wav"));
    const QString outside = writeFile(root.filePath("user/own.wav"));
    // A symlinked sub-folder and a symlinked entry, both leading out of the folder.
    ASSERT_TRUE(QFile::link(root.filePath("user"), QDir(folder).filePath("sub")));
    ASSERT_TRUE(QFile::link(outside, QDir(folder).filePath("link.wav")));
    // A folder and a FIFO inside are not files to delete either.
    ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath("dir.wav")));
    const QString fifo = QDir(folder).filePath("pipe.wav");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // The folder itself with and without a slash, files beside it, a ".." escape, a sibling folder
    // with a longer name, an outside file, a path through the symlinked sub-folder, the symlinked
    // entry, a folder and a FIFO inside, and an empty path. Each must be skipped with its log
    // line.
    const QStringList attempts{folder,
                               folder + "/",
                               database,
                               folder + "/../orvanta.sqlite",
                               sibling,
                               outside,
                               folder + "/sub/own.wav",
                               QDir(folder).filePath("link.wav"),
                               QDir(folder).filePath("dir.wav"),
                               fifo,
                               ""};
    for (const QString& path : attempts) {
        SCOPED_TRACE(path.toStdString());
        logs.clear();
        remove(path);
        expectSkipped(path);
    }
    // After every attempt each target still stands, and the symlink's target keeps its content.
    EXPECT_TRUE(QFileInfo::exists(database));
    EXPECT_TRUE(QFileInfo::exists(sibling));
    EXPECT_EQ(readFile(outside), "audio");
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath("dir.wav")).isDir());
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("keep.wav")));
}

}  // namespace
}  // namespace orvanta
