/*
 * Checks that SongDao's song list and its watch streams always equal what a fresh connection reads
 * from the file. The writes cover saves, updates, renames, deletes, beatmap regeneration, failed
 * transactions, and writes the dao was not told about. A beforeStatement hook counts runs of the
 * exact full-listing SELECT. Steps marked as not needing a full reload can then assert that the
 * list was brought up to date without re-reading every songs row. Fresh reads use a new DbSession
 * each time, so no cached state can reach them.
 */
#include "core/db/app_schema.h"
#include "core/db/song_dao.h"
#include "core/db/song_store.h"

#include "db_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

// The statement that lists every songs row: run only when the song list is read in full.
const std::string fullListingSql = "SELECT * FROM \"songs\" ORDER BY \"created_at\" DESC, \"id\" ASC";

struct SongCacheTest : ::testing::Test {
    TempDir dir;
    QString path = dir.filePath("orvanta.sqlite");
    // The counter is a shared_ptr, so the hook that captures it holds its own reference. It is
    // atomic, so increments from the hook and reads in the test do not race.
    std::shared_ptr<std::atomic<int>> fullListings = std::make_shared<std::atomic<int>>(0);
    // The lambda runs at once to build options that carry the hook. The hook compares the SQL text
    // exactly, so any change to the listing statement's quoting or ORDER BY would silently stop
    // the counting.
    AppDatabase database{[this] {
        DatabaseOptions options = testDatabaseOptions(path);
        options.beforeStatement = [counter = fullListings](const std::string& sql) {
            if (sql == fullListingSql) ++*counter;
        };
        return options;
    }()};
    SongDao& songs = database.songDao();
    // The fixed seed makes randomSong produce the same songs on every run, so failures can be
    // reproduced.
    std::mt19937 random{20261216};

    // What a connection that has never cached anything reads from the file.
    std::vector<Song> freshList() {
        DbSession fresh(testDatabaseOptions(path));
        fresh.connect();
        return SongStore::loadAllSongs(fresh);
    }

    std::optional<Song> freshSong(const QString& id) {
        DbSession fresh(testDatabaseOptions(path));
        fresh.connect();
        return SongStore::loadSong(fresh, id);
    }

    Song song(const QString& id, qint64 createdAt) { return randomSong(random, id, createdAt); }
};

}  // namespace

TEST_F(SongCacheTest, TheWatchedListFollowsEveryWriteAsAFreshConnectionReadsIt) {
    // createdAt cycles through three values (i % 3 gives 0, 1, 2, 0, 1, 2). The list therefore has
    // ties that only the id tie-break orders.
    for (int i = 0; i < 6; ++i) await(songs.saveSong(song(QStringLiteral("s%1").arg(i), 1700000000 + i % 3)));
    StreamRecorder<std::vector<Song>> all;
    StreamRecorder<std::optional<Song>> first;
    all.listen(songs.watchAllSongs());
    first.listen(songs.watchSongById(QStringLiteral("s1")));
    awaitIdle(database);
    ASSERT_EQ(all.values.back(), freshList());

    struct Step {
        const char* name;
        std::function<void()> run;
        bool fullReload;  // whether the list may (must) be read in full again afterwards
    };
    const std::vector<Step> steps{
        {"save of a new song", [&] { await(songs.saveSong(song("new", 1700000001))); }, false},
        {"save of a changed song, now listed first",
         [&] { await(songs.saveSong(song("s1", 1800000000).copyWith({.title = QStringLiteral("Moved")}))); }, false},
        {"update", [&] { await(songs.updateSong(song("s2", 1700000002))); }, false},
        {"rename", [&] { await(songs.renameSong("s1", QStringLiteral("Renamed"))); }, false},
        {"delete", [&] { await(songs.deleteSong("s3")); }, false},
        {"delete of a missing song", [&] { await(songs.deleteSong("never-there")); }, false},
        {"regenerated beatmap", [&] { await(songs.regenerateBeatmap("s1")); }, false},
        {"failed update of a deleted song",
         [&] { EXPECT_EQ(awaitError(songs.updateSong(song("s3", 1700000000))), "Song not found: s3"); }, false},
        {"save failing inside a transaction",
         [&] {
             // Two events share the id "dup", so the second saveSong in the transaction fails on a
             // UNIQUE key after the changed s1 has already been saved. The s1 change must not
             // survive in the file, in the list or in the s1 stream.
             Song taken = song("s4", 1700000000);
             taken.songEvents.push_back({QStringLiteral("dup"), 1, QStringLiteral("a"), std::nullopt, 0});
             taken.songEvents.push_back({QStringLiteral("dup"), 1, QStringLiteral("b"), std::nullopt, 0});
             EXPECT_TRUE(awaitError(database.transaction([&, changed = song("s1", 1700000000), taken](DbSession& s) {
                             SongStore::saveSong(s, changed);
                             SongStore::saveSong(s, taken);
                         })).contains("UNIQUE"));
             // Nothing written wakes nobody; a save elsewhere makes the list re-emit.
             await(songs.saveSong(song("s5", 1700000005)));
         },
         true},
        {"restore of other songs in one transaction",
         [&] {
             await(database.transaction([restored = std::vector<Song>{song("r1", 1700000000), song("s1", 1600000000)}](
                                            DbSession& s) {
                 // Child tables are cleared before songs. The condition "1" matches every row. The
                 // restored s1 gets an older createdAt, so its place in the list changes.
                 for (const TableSpec* table : {&schema::songBeatmapEntries(), &schema::songLoops(), &schema::songEvents(),
                                                &schema::songTempoChanges(), &schema::songBarBeatPatterns(),
                                                &schema::songs()})
                     s.deleteWhere(*table, "1");
                 for (const auto& each : restored) SongStore::saveSong(s, each);
             }));
         },
         true},
        {"another connection's write, then a save here",
         [&] {
             // This write goes through a separate connection, so the dao is told nothing about it.
             // After the following save, the list must still show s1's title as "Elsewhere".
             openRaw(path)->exec("UPDATE songs SET title = 'Elsewhere' WHERE id = 's1'");
             await(songs.saveSong(song("after", 1700000009)));
         },
         true},
        {"an unnoted raw write here, then a save",
         [&] {
             // The raw statement runs on the dao's own session without saying which rows changed.
             await(database.run([](DbSession& s) { s.execute("UPDATE songs SET start_bpm = 99 WHERE id = 'r1'"); }));
             await(songs.saveSong(song("later", 1700000010)));
         },
         true},
    };
    // For each step, the full-listing count and the number of emissions are recorded before the
    // step runs. After the database settles, results are compared with a fresh read.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const int listingsBefore = *fullListings;
        const auto emissions = all.values.size();
        step.run();
        awaitIdle(database);
        const auto expected = freshList();
        // A step that writes nothing may emit nothing, so a list value is checked only when a new
        // one has arrived.
        if (all.values.size() > emissions) {
            EXPECT_EQ(all.values.back(), expected);
        }
        EXPECT_EQ(await(songs.getAllSongs()), expected);
        EXPECT_EQ(first.values.back(), freshSong(QStringLiteral("s1")));
        if (!step.fullReload) {
            // For these steps, any rise in the counter means the dao re-ran the full songs SELECT
            // instead of updating its list in place.
            EXPECT_EQ(*fullListings, listingsBefore) << "the list was read in full";
        }
    }
    EXPECT_TRUE(all.errors.empty());
}

// After s1 is deleted, update and rename must fail with "Song not found". They must not write it
// back. The zero count of song_loops shows that no child rows were written either.
TEST_F(SongCacheTest, UpdateAndRenameNeverCreateASong) {
    await(songs.saveSong(song("s1", 1700000000)));
    StreamRecorder<std::vector<Song>> all;
    all.listen(songs.watchAllSongs());
    awaitIdle(database);
    await(songs.deleteSong("s1"));
    EXPECT_EQ(awaitError(songs.updateSong(song("s1", 1700000000))), "Song not found: s1");
    EXPECT_EQ(awaitError(songs.renameSong("s1", QStringLiteral("Back"))), "Song not found: s1");
    awaitIdle(database);
    EXPECT_TRUE(all.values.back().empty());
    EXPECT_TRUE(freshList().empty());
    EXPECT_EQ(await(database.run([](DbSession& s) { return s.selectInteger("SELECT count(*) FROM song_loops"); })), 0);
}
