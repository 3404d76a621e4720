/*
 * Tests the songs screen controller against a real SQLite repository in a temporary folder. The
 * controller is injected with counted ids, a fixed clock, a storage that records deletions, and a
 * local optional as the active editor song. The fixture connects the controller's failure, rename
 * and delete signals into vectors so tests can compare messages and events. createSong and
 * renameSong are awaited directly, while the request* calls run on their own, so the tests poll
 * with runLoopUntil. The cases cover a new song's defaults and list order, a trimmed rename that
 * keeps the other fields, and deletion: rows are removed first, then every audio file is deleted,
 * and per-file errors are tolerated.
 */
#include "features/songs/songs_screen_controller.h"

#include "features/song_editor/song_editor_controller.h"
#include "features/songs/songs_list_provider.h"

#include "core/db/db_test_support.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "core/repositories/sqlite_song_repository.h"
#include "support/await_task.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;
using namespace std::chrono_literals;

namespace {

// Records what it is asked to delete; paths in failing raise a file-system error.
class RecordingStorage final : public LinkedAudioFileStorage {
public:
    // Paths whose deletion succeeded, in call order; the delete test compares this list as a
    // whole.
    QStringList deleted;
    // Paths listed here throw instead of being recorded, which lets the test show that the
    // controller goes on to the remaining files.
    QSet<QString> failing;
    QCoro::Task<QString> copyToStorage(QString, QString) override { co_return QString(); }
    QCoro::Task<void> deleteFromStorage(QString path) override {
        // The throw comes before the append, so a failing path never shows up in deleted.
        if (failing.contains(path)) throw IoError("Permission denied: " + path);
        deleted << path;
        co_return;
    }
};

// Only the path varies between the custom-file cues the tests build, so each cue can be traced
// through to the storage's deleted list.
AudioCue fileCue(const QString& path) {
    return AudioCue{AudioCueType::customFile, std::nullopt, std::nullopt, path, QStringLiteral("cue.wav"), 100};
}

struct SongsScreenControllerTest : ::testing::Test {
    TempDir dir;
    AppDatabase database{testDatabaseOptions(dir.filePath("orvanta.sqlite"))};
    std::shared_ptr<SqliteSongRepository> songs = std::make_shared<SqliteSongRepository>(database.songDao());
    std::shared_ptr<RecordingStorage> storage = std::make_shared<RecordingStorage>();
    std::optional<QString> activeEditorSong;
    // Incremented before each use, so the first created song gets "uuid-1" and the second gets
    // "uuid-2".
    int uuids = 0;
    // Each dependency is passed as a factory. The repository and storage factories return the
    // fixture's own shared instances, so tests can read back exactly what the controller wrote.
    SongsScreenController controller{{.songRepository = [this] { return songs; },
                                      .linkedAudioFileStorage = [this] { return storage; },
                                      .newUuid = [this] { return QStringLiteral("uuid-%1").arg(++uuids); },
                                      .now = [] { return QDateTime::fromSecsSinceEpoch(1750000000); },
                                      .activeEditorSongId = [this] { return activeEditorSong; },
                                      .clearActiveEditorSong = [this] { activeEditorSong.reset(); }}};
    std::vector<QString> failures;
    std::vector<QString> told;
    // Captures log output for the fixture's lifetime; tests look for a given level and message.
    CapturingLogSink logs;

    void SetUp() override {
        // Connected in SetUp, after every member has been constructed, so each handler can push
        // into the vectors.
        QObject::connect(&controller, &SongsScreenController::operationFailed,
                         [this](const QString& text) { failures.push_back(text); });
        QObject::connect(&controller, &SongsScreenController::songRenamed,
                         [this](const QString& id, const QString& title) { told.push_back("renamed " + id + " " + title); });
        QObject::connect(&controller, &SongsScreenController::songDeleted,
                         [this](const QString& id) { told.push_back("deleted " + id); });
    }

    // Dereferences the repository's optional, so call it only for ids that are known to be stored.
    Song stored(const QString& id) { return *awaitTask(songs->getSongById(id)); }
    // Waits for the database to go idle, then runs the event loop for 5 ms so that queued list
    // updates are delivered before any check.
    void settle() {
        awaitIdle(database);
        runLoopFor(5ms);
    }
};

}  // namespace

TEST_F(SongsScreenControllerTest, ANewSongHasTheDefaultsAndItsBeatmap) {
    // The list is built before any song exists, so it can only see the two songs through its
    // watch.
    SongsListProvider list(songs);
    const QString id = awaitTask(controller.createSong(QStringLiteral("First")));
    awaitTask(controller.createSong(QStringLiteral("Second")));
    settle();
    const Song song = stored(id);
    EXPECT_EQ(song.id, "uuid-1");
    EXPECT_EQ(song.createdAt, QDateTime::fromSecsSinceEpoch(1750000000));
    // The defaults of a new song: 120 BPM, 4/4, 2 count-in bars and end bar 32.
    EXPECT_EQ(std::tie(song.title, song.startBpm, song.beatsPerBar, song.beatUnit, song.countInBars, song.endBar),
              std::make_tuple(QStringLiteral("First"), 120, 4, 4, 2, 32));
    EXPECT_TRUE(song.tempoChanges.empty() && song.loops.empty() && song.songEvents.empty() && song.beatPatterns.empty());
    EXPECT_FALSE(song.linkedAudio);
    EXPECT_EQ(awaitTask(songs->loadSongBeatmap(id)).size(), 34);
    ASSERT_EQ(list.count(), 2);
    // The first row's subtitle joins the tempo and the time signature with a middle dot.
    EXPECT_EQ(list.model()->data(list.model()->index(0), SongListModel::SubtitleRole).toString(),
              QStringLiteral("120 BPM \u00b7 4/4"));
    // Same creation time: by id.
    EXPECT_EQ(list.model()->data(list.model()->index(1), SongListModel::IdRole).toString(), "uuid-2");
}

TEST_F(SongsScreenControllerTest, RenameWritesOnlyTheTrimmedTitleAndNeverRecreates) {
    const QString id = awaitTask(controller.createSong(QStringLiteral("Old")));
    // The editor saved a change after the list read the song.
    SongEditorController editor({.songRepository = [this] { return songs; }, .newUuid = {}});
    SongEditorController::SongDetails details{.title = "Old", .startBpm = 90, .beatsPerBar = 3, .beatUnit = 4,
                                              .countInBars = 1, .endBar = 16};
    // This save sets 90 BPM, 3 beats per bar and end bar 16 under the same title, so the rename
    // must keep these values instead of writing back an older copy of the song.
    awaitTask(editor.saveSongDetails(stored(id), details));

    // Spaces and the tab on both ends are trimmed before the title is written.
    awaitTask(controller.renameSong(id, QStringLiteral("  New name \t")));
    const Song renamed = stored(id);
    EXPECT_EQ(renamed.title, "New name");
    EXPECT_EQ(std::tie(renamed.startBpm, renamed.beatsPerBar, renamed.endBar), std::make_tuple(90, 3, 16));
    // songRenamed fires once, with the trimmed title.
    EXPECT_EQ(told, std::vector<QString>{"renamed " + id + " New name"});

    awaitTask(songs->deleteSong(id));
    // The song was just deleted, so this rename must fail with "not found" and must not recreate
    // the song.
    controller.requestRename(id, QStringLiteral("Back"));
    // "uuid-1" is the same id; a title of spaces only fails validation as empty.
    controller.requestRename("uuid-1", QStringLiteral("   "));
    EXPECT_TRUE(runLoopUntil([&] { return failures.size() == 2; }));
    // Both requests run on their own, so the failures are sorted to avoid depending on which one
    // is reported first.
    std::sort(failures.begin(), failures.end());
    EXPECT_EQ(failures, (std::vector<QString>{"Save failed: Song not found: " + id,
                                              "Save failed: Song.title: Song.title must not be empty. (value: )"}));
    EXPECT_FALSE(awaitTask(songs->getSongById(id)));
    EXPECT_TRUE(logs.contains(LogLevel::Severe, "Save failed."));
}

TEST_F(SongsScreenControllerTest, DeleteRemovesTheRowsThenEveryAudioFileOfTheSong) {
    // The test relies on sampleSong having linked audio and at least two loops, with an
    // alternative ending in the first loop.
    Song song = sampleSong("doomed");
    song.linkedAudio->filePath = "/support/linked_audio/backing.wav";
    // Only the custom-file cue yields a path; the voice cue and the event without a cue give the
    // storage nothing to delete.
    song.songEvents = {{"e1", 1, "Voice", AudioCue{AudioCueType::voice, "Go", std::nullopt, std::nullopt, std::nullopt, 100}, 0},
                       {"e2", 2, "File", fileCue("/support/linked_audio/a.wav"), 0},
                       {"e3", 3, "Plain", std::nullopt, 0}};
    song.loops[0].alternativeEndings[0].songEvents = {{"ee1", 1, "End", fileCue("/support/linked_audio/end.wav"), 0}};
    song.loops[1].alternativeEndings = {{"e-2", 1, 1, {}, {{"ee2", 1, "Late", fileCue("../outside.wav"), 0}}, {}}};
    awaitTask(songs->saveSong(song));
    awaitTask(songs->saveSong(sampleSong("kept")));
    // The file "a.wav" fails to delete, so only three of the four paths end up in deleted, and the
    // controller logs a warning instead of reporting a failure.
    storage->failing.insert("/support/linked_audio/a.wav");

    const struct {
        const char* name;
        std::optional<QString> active;
        std::optional<QString> activeAfter;
    } cases[] = {{"another song open", QStringLiteral("kept"), QStringLiteral("kept")},
                 {"the deleted song open", QStringLiteral("doomed"), std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The song is saved again each round because the previous round deleted it.
        awaitTask(songs->saveSong(song));
        storage->deleted.clear();
        told.clear();
        activeEditorSong = c.active;
        controller.requestDelete("doomed");
        // The three paths expected are the four file paths minus the failing one.
        EXPECT_TRUE(runLoopUntil([&] { return storage->deleted.size() == 3; }));
        settle();
        EXPECT_EQ(told, std::vector<QString>{"deleted doomed"});
        EXPECT_FALSE(awaitTask(songs->getSongById("doomed")));
        EXPECT_TRUE(awaitTask(songs->getSongById("kept")));
        // The storage decides what lies inside its folder; the controller hands it every path.
        EXPECT_EQ(storage->deleted, (QStringList{"/support/linked_audio/backing.wav", "/support/linked_audio/end.wav",
                                                 "../outside.wav"}));
        EXPECT_EQ(activeEditorSong, c.activeAfter);
        EXPECT_TRUE(failures.empty());
    }
    // The failing file produced a warning only, with no operationFailed.
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "Failed to delete custom cue file on song delete."));

    // A delete that fails leaves every file in place.
    storage->deleted.clear();
    awaitTask(songs->saveSong(song));
    // With the database closed, the row delete fails. The controller reports that failure and
    // deletes no file, because the rows are removed before any file.
    awaitTask(database.close());
    controller.requestDelete("doomed");
    EXPECT_TRUE(runLoopUntil([&] { return !failures.empty(); }));
    EXPECT_EQ(failures[0], "Save failed: Database is closed.");
    EXPECT_TRUE(storage->deleted.isEmpty());
}
