/*
 * Tests the SQLite song, setlist and preset repositories over a temporary database built by the
 * fixture. The checks cover their error texts, their refusal of invalid records, and how songs,
 * beatmaps and setlists relate. errorOf awaits a task and returns the error text, so each check
 * compares a single string.
 */
#include "core/repositories/sqlite_preset_repository.h"
#include "core/repositories/sqlite_setlist_repository.h"
#include "core/repositories/sqlite_song_repository.h"

#include "core/db/preset_dao.h"
#include "core/db/setlist_dao.h"
#include "core/db/song_dao.h"
#include "core/errors/orvanta_error.h"
#include "support/await_task.h"
#include "core/db/db_test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

struct RepositoriesTest : ::testing::Test {
    TempDir dir;
    AppDatabase database{testDatabaseOptions(dir.filePath("orvanta.sqlite"))};
    SqliteSongRepository songs{database.songDao()};
    SqliteSetlistRepository setlists{database.setlistDao()};
    SqlitePresetRepository presets{database.presetDao()};

    // Returns the text of any OrvantaError thrown by the task, or a marker text when the task
    // completes, so an unexpected success shows as a mismatched string.
    template <typename T>
    QString errorOf(QCoro::Task<T> task) {
        try {
            awaitTask(std::move(task));
        } catch (const OrvantaError& error) {
            return error.text();
        }
        return QStringLiteral("<no error>");
    }
};

// Builds a setlist with a fixed id, title, creation time and one item naming the given song id, so
// two calls give equal setlists to compare.
Setlist setlistNaming(const QString& songId) {
    Setlist setlist;
    setlist.id = QStringLiteral("setlist-1");
    setlist.title = QStringLiteral("Friday");
    setlist.createdAt = QDateTime::fromSecsSinceEpoch(1700000000);
    SetlistItem item;
    item.id = QStringLiteral("item-1");
    item.songId = songId;
    item.songTitle = QStringLiteral("Sample");
    setlist.items = {item};
    return setlist;
}

}  // namespace

TEST_F(RepositoriesTest, ARefusedRecordRaisesTheValidatorsErrorWritesNothingAndWakesNoWatcher) {
    StreamRecorder<std::vector<Song>> songWatch;
    StreamRecorder<std::vector<Setlist>> setlistWatch;
    StreamRecorder<std::vector<MetronomePreset>> presetWatch;
    songWatch.listen(songs.watchAllSongs());
    setlistWatch.listen(setlists.watchAllSetlists());
    presetWatch.listen(presets.watchAllPresets());
    // After idle each watcher has emitted once; the counts checked below stay at one only if no
    // refused save wrote anything or notified a watcher.
    awaitIdle(database);

    // A start bpm of 500 is above the 20 to 320 range; below, the title is only whitespace and the
    // preset has no name.
    Song song = sampleSong(QStringLiteral("song-1")).copyWith({.startBpm = 500});
    EXPECT_EQ(errorOf(songs.saveSong(song)),
              QStringLiteral("Song.startBpm: Song.startBpm must be between 20 and 320. (value: 500)"));
    Setlist setlist = setlistNaming(song.id).copyWith({.title = QStringLiteral(" ")});
    EXPECT_EQ(errorOf(setlists.saveSetlist(setlist)),
              QStringLiteral("Setlist.title: Setlist.title must contain at least 1 non-whitespace character. (value:  )"));
    MetronomePreset preset;
    preset.id = QStringLiteral("preset-1");
    EXPECT_EQ(errorOf(presets.savePreset(preset)),
              QStringLiteral("MetronomePreset.name: Preset name must not be empty. (value: )"));

    awaitIdle(database);
    EXPECT_EQ(songWatch.values.size(), 1u);
    EXPECT_EQ(setlistWatch.values.size(), 1u);
    EXPECT_EQ(presetWatch.values.size(), 1u);
    // The lists are still empty, so nothing from the refused saves reached the database.
    EXPECT_TRUE(awaitTask(songs.getAllSongs()).empty());
    EXPECT_TRUE(awaitTask(setlists.getAllSetlists()).empty());
    EXPECT_TRUE(awaitTask(presets.getAllPresets()).empty());
}

TEST_F(RepositoriesTest, MissingRecordsGiveTheirStateErrorsWhereTheyMustBeFound) {
    EXPECT_EQ(errorOf(songs.loadSong(QStringLiteral("gone"))), QStringLiteral("Song not found: gone"));
    EXPECT_EQ(errorOf(setlists.loadSetlist(QStringLiteral("gone"))), QStringLiteral("Setlist not found: gone"));
    // getSongById reports absence as nullopt, while the load methods throw.
    EXPECT_EQ(awaitTask(songs.getSongById(QStringLiteral("gone"))), std::nullopt);
    EXPECT_EQ(errorOf(songs.loadSongBeatmap(QStringLiteral("gone"))), QStringLiteral("Beatmap not found for song: gone"));
}

TEST_F(RepositoriesTest, SavingLeavesTheStoredBeatmapUntilItIsRegenerated) {
    const Song song = sampleSong(QStringLiteral("song-1"));
    awaitTask(songs.saveSong(song));
    // Saving a song creates no beatmap; only regenerateBeatmap does.
    EXPECT_EQ(errorOf(songs.loadSongBeatmap(song.id)), QStringLiteral("Beatmap not found for song: song-1"));
    awaitTask(songs.regenerateBeatmap(song.id));
    const auto before = awaitTask(songs.loadSongBeatmap(song.id));

    const Song longer = song.copyWith({.endBar = 20});
    // The longer song is saved, yet the old beatmap is kept until it is regenerated; the
    // regenerated beatmap then has eight more entries.
    awaitTask(songs.saveSong(longer));
    EXPECT_EQ(awaitTask(songs.loadSongBeatmap(song.id)), before);
    awaitTask(songs.regenerateBeatmap(song.id));
    EXPECT_EQ(awaitTask(songs.loadSongBeatmap(song.id)).entries().size(), before.entries().size() + 8);
}

TEST_F(RepositoriesTest, DeletingASongLeavesTheSetlistsThatNameIt) {
    const Song song = sampleSong(QStringLiteral("song-1"));
    awaitTask(songs.saveSong(song));
    awaitTask(setlists.saveSetlist(setlistNaming(song.id)));
    awaitTask(songs.deleteSong(song.id));
    // The setlist still names the deleted song id, unchanged, while the song itself is gone.
    EXPECT_EQ(awaitTask(setlists.loadSetlist(QStringLiteral("setlist-1"))), setlistNaming(song.id));
    EXPECT_EQ(errorOf(songs.loadSong(song.id)), QStringLiteral("Song not found: song-1"));
}
