/*
 * Exercises LinkedAudioOperations against a FakeItemTarget, with the registry's picker, import
 * service and file storage, and file-dialog replies queued in advance through app.fileDialogs.
 * Attach and replace pick a file, copy it into the linked-audio storage folder and hand the result
 * to the target. Remove and replace leave the old copy's path queued for deletion rather than
 * deleting it. The tests also check that a cancelled or failed pick changes nothing, and that
 * presses are ignored while a pick runs. A copy whose import outlives the operations object is
 * removed from storage.
 */
#include "features/song_editor/linked_audio/linked_audio_operations.h"

#include "app/state/file_entries.h"
#include "core/async/ui_delay.h"
#include "core/logging/logger.h"
#include "support/app/test_app_registry.h"
#include "support/await_task.h"
#include "features/song_editor/support/fake_item_target.h"
#include "features/song_editor/support/linked_audio_fakes.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;
using namespace std::chrono_literals;

namespace {

// The registry's import, finishing only when the test's virtual time has moved on by `delay`.
class LateImport final : public LinkedAudioImportService {
public:
    // Wraps another import service and adds a delay timed by the given scheduler, so a test can
    // hold an import open while it destroys the operations object.
    LateImport(LinkedAudioImportService& inner, std::shared_ptr<UiScheduler> scheduler)
        : inner_(inner), scheduler_(std::move(scheduler)) {}
    // Counts imports the inner service has finished; it reaches 1 while the copy is already on
    // disk but not yet returned to the caller.
    int copies = 0;
    // The inner import runs first, so the copy exists in the storage folder before the 100 ms wait
    // begins; the result is returned only after that wait.
    QCoro::Task<PickedLinkedAudioFile> importPickedAudioFile(PickedLinkedAudioFile picked) override {
        PickedLinkedAudioFile copy = co_await inner_.importPickedAudioFile(std::move(picked));
        ++copies;
        co_await uiDelay(scheduler_, 100ms);
        co_return copy;
    }

private:
    LinkedAudioImportService& inner_;
    std::shared_ptr<UiScheduler> scheduler_;
};

// The fixture builds one target around an empty Song and one source file in the app folder; each
// test constructs its own LinkedAudioOperations from services().
struct LinkedAudioOperationsTest : ::testing::Test {
    TestAppRegistry app;
    FakeItemTarget target{Song{}, &app.registry()};
    QString source = QDir(app.folder()).filePath("Backing Track.wav");
    CapturingLogSink logs;

    void SetUp() override {
        QFile file(source);
        // An ASSERT inside SetUp stops the test before its body runs, so no test runs against a
        // missing source file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A few bytes are enough because these tests only copy the file and never decode it.
        file.write("RIFF....WAVE");
    }
    // With no importer given, the registry's import service is used; passing one, such as
    // LateImport, replaces only the import step and keeps the registry's picker and storage.
    LinkedAudioOperations::Services services(LinkedAudioImportService* importer = nullptr) {
        return {target, app.registry().read(linkedAudioPickerProvider),
                importer ? *importer : app.registry().read(linkedAudioImportServiceProvider),
                app.registry().read(linkedAudioFileStorageProvider)};
    }
    QString storageFolder() const { return QDir(app.folder()).filePath("support/linked_audio"); }
    // Lists only regular files, so an empty list means no imported copy was left in the storage
    // folder.
    QStringList storedCopies() const { return QDir(storageFolder()).entryList(QDir::Files); }
    // Each call queues one reply for a later open dialog; when no reply is queued, the pick
    // behaves as cancelled, as ACancelledPickChangesNothing relies on.
    void pick(const QString& path, const QString& name) { app.fileDialogs->queueOpenReply(ChosenFile{path, name}); }
};

}  // namespace

TEST_F(LinkedAudioOperationsTest, AttachCopiesThePickedFileIntoTheLinkedAudioFolder) {
    LinkedAudioOperations operations(services());
    pick(source, "Backing Track.wav");
    awaitTask(operations.attachNow());
    ASSERT_TRUE(target.song.linkedAudio);
    const LinkedAudioFile file = *target.song.linkedAudio;
    // Both sides are made absolute so that differences in path spelling cannot fail the
    // comparison; only the containing folder is checked, not the copy's file name.
    EXPECT_EQ(QFileInfo(file.filePath).absolutePath(), QFileInfo(storageFolder()).absoluteFilePath());
    EXPECT_TRUE(file.filePath.endsWith(".wav"));
    EXPECT_EQ(file.displayName, "Backing Track.wav");
    EXPECT_EQ(file.offsetMilliseconds, 0);
    EXPECT_EQ(file.volumePercent, 100);
    EXPECT_TRUE(file.playInLiveMode);
    EXPECT_EQ(target.calls, QStringList{"replaceLinkedAudio"});
    EXPECT_TRUE(QFile::exists(source));  // the user's file stays where it was
    EXPECT_EQ(app.fileDialogs->openRequests().at(0).title, "Select audio file");
}

// A replace with nothing attached behaves like attach and uses the defaults 0 ms, 100 % and live
// on; with a file attached it keeps that file's 1500 ms, 70 % and live off, and queues its old
// path.
TEST_F(LinkedAudioOperationsTest, ReplaceKeepsOffsetVolumeAndLiveFlagAndQueuesTheOldCopy) {
    const struct {
        const char* name;
        std::optional<LinkedAudioFile> before;
        int offset;
        int volume;
        bool live;
        std::vector<QString> queued;
    } cases[] = {
        {"a file attached", LinkedAudioFile{"/old/copy.mp3", "old.mp3", 1500, 70, false}, 1500, 70, false,
         {"/old/copy.mp3"}},
        {"none attached", std::nullopt, 0, 100, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The target is reset at the start of every case, so the second case's expectations do not
        // see the first case's calls or queued deletions.
        target.song.linkedAudio = c.before;
        target.calls.clear();
        target.queuedDeletions.clear();
        LinkedAudioOperations operations(services());
        pick(source, "new.wav");
        awaitTask(operations.replaceNow());
        ASSERT_TRUE(target.song.linkedAudio);
        EXPECT_EQ(target.song.linkedAudio->displayName, "new.wav");
        EXPECT_EQ(target.song.linkedAudio->offsetMilliseconds, c.offset);
        EXPECT_EQ(target.song.linkedAudio->volumePercent, c.volume);
        EXPECT_EQ(target.song.linkedAudio->playInLiveMode, c.live);
        EXPECT_EQ(target.queuedDeletions, c.queued);  // deleted only after the next save
        EXPECT_EQ(target.scheduledSaves(), 1);
    }
}

// remove() completes without awaiting. The new empty value reaches the target before the old path
// is queued, as the order of the recorded calls shows.
TEST_F(LinkedAudioOperationsTest, RemoveQueuesTheFileForDeletionAfterTheNextSave) {
    target.song.linkedAudio = LinkedAudioFile{"/old/copy.mp3", "old.mp3", 1500, 70, false};
    LinkedAudioOperations operations(services());
    operations.remove();
    EXPECT_FALSE(target.song.linkedAudio);
    EXPECT_EQ(target.queuedDeletions, std::vector<QString>{"/old/copy.mp3"});
    EXPECT_EQ(target.calls, (QStringList{"replaceLinkedAudio", "queueFileDeletion"}));
}

TEST_F(LinkedAudioOperationsTest, ACancelledPickChangesNothing) {
    target.song.linkedAudio = LinkedAudioFile{"/old/copy.mp3", "old.mp3", 1500, 70, false};
    LinkedAudioOperations operations(services());
    // The single queued reply is a cancel; the attach that follows finds nothing queued and is
    // cancelled as well.
    app.fileDialogs->queueOpenReply(std::nullopt);
    awaitTask(operations.replaceNow());
    awaitTask(operations.attachNow());  // nothing queued: cancelled too
    EXPECT_TRUE(target.calls.isEmpty());
    EXPECT_FALSE(operations.busy());
    EXPECT_TRUE(storedCopies().isEmpty());
}

// For each failure, exactly one transient message is expected, starting "Import failed:". The
// cases are a file with no local path, a path deleted before the import, and a folder, which is
// reported as not existing. A warning is also logged, the target is left untouched and no copy is
// written.
TEST_F(LinkedAudioOperationsTest, FailedPicksAndImportsShowTheErrorAndChangeNothing) {
    const QString gone = QDir(app.folder()).filePath("gone.wav");
    const struct {
        const char* name;
        ChosenFile chosen;
        QString message;
    } cases[] = {
        {"no local path", ChosenFile{std::nullopt, "remote.wav"},
         "Import failed: Picked audio files must expose a local file path."},
        {"deleted before the import", ChosenFile{gone, "gone.wav"}, "Import failed: Picked audio file does not exist: " + gone},
        {"a folder", ChosenFile{app.folder(), "x.wav"}, "Import failed: Picked audio file does not exist: " + app.folder()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log sink and the target are cleared for each case, so a warning or call from an
        // earlier case cannot satisfy this case's checks.
        logs.clear();
        target.song.linkedAudio = LinkedAudioFile{"/old/copy.mp3", "old.mp3", 1500, 70, false};
        target.calls.clear();
        LinkedAudioOperations operations(services());
        QStringList messages;
        // The lambda captures messages by reference; operations is destroyed at the end of the
        // iteration, so the connection does not outlive that local list.
        QObject::connect(&operations, &LinkedAudioOperations::transientMessage, [&](const QString& text) { messages << text; });
        app.fileDialogs->queueOpenReply(c.chosen);
        awaitTask(operations.replaceNow());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], c.message);
        EXPECT_TRUE(target.calls.isEmpty());
        EXPECT_FALSE(operations.busy());
        EXPECT_TRUE(logs.contains(LogLevel::Warning, "Failed to import linked audio file."));
        EXPECT_TRUE(storedCopies().isEmpty());
    }
}

// attach() starts the pick without waiting, and busy() is already true on return. The later
// attach, replace and remove calls are dropped, so only one dialog opens and the queued "b.wav"
// reply is never used.
TEST_F(LinkedAudioOperationsTest, IgnoresPressesWhileAPickOrImportRuns) {
    LinkedAudioOperations operations(services());
    pick(source, "a.wav");
    pick(source, "b.wav");
    operations.attach();
    EXPECT_TRUE(operations.busy());
    operations.attach();
    operations.replace();
    operations.remove();
    // runUntil keeps the event loop turning until the started pick and import finish.
    ASSERT_TRUE(runUntil([&] { return !operations.busy(); }));
    EXPECT_EQ(app.fileDialogs->openRequests().size(), 1u);
    EXPECT_EQ(target.calls, QStringList{"replaceLinkedAudio"});
    EXPECT_EQ(target.song.linkedAudio->displayName, "a.wav");
}

// The import is held open by LateImport while the operations object is destroyed. Once the delay
// ends, the finished copy has no owner and is expected to be deleted from storage without any call
// reaching the target.
TEST_F(LinkedAudioOperationsTest, DeletesACopyWhoseImportEndsAfterTheFormIsGone) {
    LateImport late(app.registry().read(linkedAudioImportServiceProvider), app.scheduler);
    auto operations = std::make_unique<LinkedAudioOperations>(services(&late));
    pick(source, "a.wav");
    operations->attach();
    // Waits until the copy has been written, so the check that follows sees exactly one stored
    // file before the form closes.
    ASSERT_TRUE(runUntil([&] { return late.copies == 1; }));
    EXPECT_EQ(storedCopies().size(), 1);
    operations.reset();  // the form closes
    // Advancing virtual time ends the uiDelay, so the import coroutine resumes after operations no
    // longer exists.
    app.scheduler->advance(100ms);
    EXPECT_TRUE(runUntil([&] { return storedCopies().isEmpty(); }));
    EXPECT_TRUE(target.calls.isEmpty());
    EXPECT_TRUE(QFile::exists(source));
}
