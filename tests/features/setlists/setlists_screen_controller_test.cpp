/*
 * Tests SetlistsScreenController against a real SQLite setlist repository in a temp directory and
 * a RecordingStorage that records deletion requests. The fixture's id generator yields "id-1",
 * "id-2", … and its clock returns one fixed moment, so threeSongs gives setlist id-1 with items
 * id-2 to id-4. The tests cover trimming and duplicate songs, index and relative moves,
 * overlapping tasks on one setlist applied in issue order, refused changes that store nothing and
 * report through saveFailed, and when custom cue files are sent for deletion.
 */
#include "features/setlists/setlists_screen_controller.h"

#include "core/db/db_test_support.h"
#include "core/db/setlist_dao.h"
#include "core/errors/orvanta_error.h"
#include "core/files/linked_audio_file_storage.h"
#include "core/logging/logger.h"
#include "core/repositories/sqlite_setlist_repository.h"
#include "support/await_task.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <vector>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

// Records deletions; paths outside "/storage/" are skipped as the real storage would.
class RecordingStorage final : public LinkedAudioFileStorage {
public:
    QStringList deleted;
    bool failDeletes = false;
    // Returns an empty string; no test here copies a file.
    QCoro::Task<QString> copyToStorage(QString, QString) override { co_return QString(); }
    QCoro::Task<void> deleteFromStorage(QString path) override {
        // The failure is thrown before the path is recorded, so a failed delete leaves deleted
        // unchanged.
        if (failDeletes) throw IoError("disk gone");
        if (path.startsWith("/storage/")) deleted << path;
        co_return;
    }
};

AudioCue customFile(const QString& path) {
    return AudioCue{.type = AudioCueType::customFile, .customFilePath = path, .customFileDisplayName = "cue.wav"};
}

struct SetlistsTest : ::testing::Test {
    TempDir dir;
    AppDatabase database{testDatabaseOptions(dir.filePath("orvanta.sqlite"))};
    SqliteSetlistRepository setlists{database.setlistDao()};
    RecordingStorage storage;
    int nextId = 0;
    // Each call pre-increments nextId, so the first id is "id-1"; the fixed clock lets createdAt
    // be compared exactly.
    SetlistsScreenController controller{setlists, storage, [this] { return QStringLiteral("id-%1").arg(++nextId); },
                                        [] { return QDateTime(QDate(2026, 12, 16), QTime(20, 0)); }};

    Setlist stored(const QString& id) { return awaitTask(setlists.loadSetlist(id)); }
    // Returns the OrvantaError text, or an empty string if the task succeeds; other exception
    // types propagate.
    QString errorOf(QCoro::Task<void> task) {
        try {
            awaitTask(std::move(task));
        } catch (const OrvantaError& error) {
            return error.text();
        }
        return {};
    }
    // A setlist "id-1" with three songs a, b, c (items id-2, id-3, id-4).
    void threeSongs() {
        awaitTask(controller.createSetlist("Friday"));
        // The same string serves as song id and title.
        for (const char* song : {"a", "b", "c"}) awaitTask(controller.addSongToSetlist("id-1", song, song));
    }
    QStringList songOrder(const QString& id) {
        QStringList order;
        for (const auto& item : stored(id).items) order << item.songId;
        return order;
    }
    void turnLoop() {
        // A fixed five turns let work the controller queued on the event loop run before checks.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
};

}  // namespace

TEST_F(SetlistsTest, CreatesTrimmedEmptySetlistsAndAddsDuplicateSongsAsSeparateItems) {
    awaitTask(controller.createSetlist("  Friday gig \t"));
    awaitTask(controller.addSongToSetlist("id-1", "song", "Intro"));
    awaitTask(controller.addSongToSetlist("id-1", "song", "Intro"));
    const Setlist setlist = stored("id-1");
    EXPECT_EQ(setlist.title, "Friday gig");
    EXPECT_EQ(setlist.createdAt, QDateTime(QDate(2026, 12, 16), QTime(20, 0)));
    ASSERT_EQ(setlist.items.size(), 2u);
    EXPECT_NE(setlist.items[0].id, setlist.items[1].id);
    for (const auto& item : setlist.items) {
        EXPECT_EQ(item.songId, "song");
        EXPECT_TRUE(item.playbackEnabled);
        EXPECT_TRUE(item.playAttachedAudio);
        EXPECT_TRUE(item.transitionSteps.empty());
    }
    // Built without id or clock functions, the controller gives steps random version-4 UUID ids.
    SetlistsScreenController uuids(setlists, storage);
    const auto step = uuids.createTransitionStep(SetlistTransitionStepType::manual, 0, std::nullopt);
    EXPECT_EQ(QUuid::fromString(step.id).version(), QUuid::Random);
}

TEST_F(SetlistsTest, MovesByIndexAndByItemOnTheStoredOrder) {
    threeSongs();
    awaitTask(controller.moveSetlistItem("id-1", 0, 1));  // second up
    EXPECT_EQ(songOrder("id-1"), (QStringList{"b", "a", "c"}));
    awaitTask(controller.moveSetlistItem("id-1", 1, 0));  // first down
    EXPECT_EQ(songOrder("id-1"), (QStringList{"a", "b", "c"}));
    // The first argument is the target index; 3 is one past the last of three items, so the move
    // is refused with length and value in the text.
    EXPECT_EQ(errorOf(controller.moveSetlistItem("id-1", 3, 2)), "targetIndex: Index out of range (length 3) (value: 3)");

    // Two quick taps on "Move down" of the first row move it two places.
    auto first = controller.moveSetlistItemBy("id-1", "id-2", +1);
    // Issued before the first move finishes; each applies to the order stored when it runs, so a
    // moves twice: a,b,c to b,a,c to b,c,a.
    auto second = controller.moveSetlistItemBy("id-1", "id-2", +1);
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    EXPECT_EQ(songOrder("id-1"), (QStringList{"b", "c", "a"}));
    // id-2 is already last, and a move past the end changes nothing without an error.
    awaitTask(controller.moveSetlistItemBy("id-1", "id-2", +1));  // past the end: nothing
    EXPECT_EQ(songOrder("id-1"), (QStringList{"b", "c", "a"}));
}

TEST_F(SetlistsTest, OverlappingChangesOfOneSetlistAreAllStoredInOrder) {
    threeSongs();
    std::vector<QCoro::Task<void>> running;
    for (int i = 0; i < 20; ++i) {
        // Twenty toggles alternate false and true, and the last (i = 19) sets true; nullopt leaves
        // the other flag alone.
        running.push_back(controller.updateSetlistItemPlaybackFlags("id-1", "id-3", i % 2 == 1, std::nullopt));
    }
    running.push_back(controller.updateSetlistItemPlaybackFlags("id-1", "id-4", std::nullopt, false));
    // Moves c up one after its flag change: a,b,c becomes a,c,b, so index 1 is c and index 2 is b.
    running.push_back(controller.moveSetlistItemBy("id-1", "id-4", -1));
    for (auto& task : running) awaitTask(std::move(task));
    const Setlist setlist = stored("id-1");
    EXPECT_EQ(songOrder("id-1"), (QStringList{"a", "c", "b"}));
    EXPECT_TRUE(setlist.items[2].playbackEnabled);      // the 20th toggle
    EXPECT_TRUE(setlist.items[2].playAttachedAudio);     // the other flag untouched
    EXPECT_FALSE(setlist.items[1].playAttachedAudio);
    EXPECT_TRUE(setlist.items[1].playbackEnabled);

    auto deleting = controller.deleteSetlist("id-1");
    // Queued after the delete, the toggle finds no setlist.
    auto toggling = controller.updateSetlistItemPlaybackFlags("id-1", "id-2", false, std::nullopt);
    awaitTask(std::move(deleting));
    EXPECT_EQ(errorOf(std::move(toggling)), "Setlist not found: id-1");
    EXPECT_TRUE(awaitTask(setlists.getAllSetlists()).empty());
}

TEST_F(SetlistsTest, MissingItemsAndRefusedSetlistsStoreNothing) {
    threeSongs();
    const Setlist before = stored("id-1");
    EXPECT_EQ(errorOf(controller.updateSetlistItemPlaybackFlags("id-1", "nope", false, std::nullopt)),
              "Setlist item not found: nope");
    const auto badStep = controller.createTransitionStep(SetlistTransitionStepType::countInBars, 0, std::nullopt);
    // countInBars with value 0 is refused; only that some error text exists is checked.
    EXPECT_FALSE(errorOf(controller.addTransitionStep("id-1", "id-2", badStep)).isEmpty());
    EXPECT_EQ(stored("id-1"), before);

    CapturingLogSink logs;
    QStringList reported;
    QObject::connect(&controller, &SetlistsScreenController::saveFailed, [&](const QString& m) { reported << m; });
    // Nothing is returned here; the failure arrives later as a saveFailed signal prefixed "Save
    // failed: ".
    controller.requestRenameSetlist("gone", "x");
    turnLoop();
    // Loop turns on both sides of database.idle let the request start, finish in the database, and
    // deliver the signal.
    awaitTask(database.idle());
    turnLoop();
    EXPECT_EQ(reported, (QStringList{"Save failed: Setlist not found: gone"}));
    EXPECT_TRUE(awaitTask(setlists.getAllSetlists()).size() == 1);
}

TEST_F(SetlistsTest, StepsKeepTheirPlaceAndCustomFilesGoOnlyWhenNothingStoredNamesThem) {
    threeSongs();
    const auto pause = controller.createTransitionStep(SetlistTransitionStepType::pauseTimer, 30, std::nullopt);
    const auto cue = controller.createTransitionStep(SetlistTransitionStepType::audio, 0, customFile("/storage/one.wav"));
    awaitTask(controller.addTransitionStep("id-1", "id-2", pause));
    awaitTask(controller.addTransitionStep("id-1", "id-2", cue));

    auto edited = pause;
    edited.value = 45;
    awaitTask(controller.updateTransitionStep("id-1", "id-2", edited));
    EXPECT_EQ(stored("id-1").items[0].transitionSteps[0], edited);
    // Editing the pause step leaves the custom-file step untouched, so no delete is requested.
    EXPECT_TRUE(storage.deleted.isEmpty());

    auto switched = cue;  // custom file replaced by a tone: the old copy goes after the store
    switched.audioCue = AudioCue{.type = AudioCueType::highPulse};
    awaitTask(controller.updateTransitionStep("id-1", "id-2", switched));
    turnLoop();
    EXPECT_EQ(storage.deleted, (QStringList{"/storage/one.wav"}));

    storage.deleted.clear();
    const auto outside = controller.createTransitionStep(SetlistTransitionStepType::audio, 0, customFile("/etc/x.wav"));
    const auto inside = controller.createTransitionStep(SetlistTransitionStepType::audio, 0, customFile("/storage/two.wav"));
    awaitTask(controller.addTransitionStep("id-1", "id-3", outside));
    awaitTask(controller.addTransitionStep("id-1", "id-3", inside));
    // Moving inside up one puts it before outside, at index 0.
    awaitTask(controller.moveTransitionStepBy("id-1", "id-3", inside.id, -1));
    EXPECT_EQ(stored("id-1").items[1].transitionSteps[0].id, inside.id);
    // Removing the inside step sends its file for deletion, and deleted then holds only two.wav.
    awaitTask(controller.removeTransitionStep("id-1", "id-3", inside.id));
    turnLoop();
    EXPECT_EQ(storage.deleted, (QStringList{"/storage/two.wav"}));
    EXPECT_EQ(stored("id-1").items[1].transitionSteps.size(), 1u);

    // Deleting the setlist starts one clean-up per custom-file step; a failing one is logged.
    CapturingLogSink logs;
    storage.failDeletes = true;
    awaitTask(controller.addTransitionStep("id-1", "id-4", controller.createTransitionStep(
        SetlistTransitionStepType::audio, 0, customFile("/storage/three.wav"))));
    awaitTask(controller.deleteSetlist("id-1"));
    turnLoop();
    // Two custom-file steps remain, /etc/x.wav on id-3 and three.wav on id-4; with failDeletes
    // set, both throw, giving two warnings.
    EXPECT_EQ(logs.count(LogLevel::Warning, "Failed to delete custom cue file on transition step cleanup."), 2);
    // The setlist is deleted even though every file clean-up failed.
    EXPECT_TRUE(awaitTask(setlists.getAllSetlists()).empty());
}
