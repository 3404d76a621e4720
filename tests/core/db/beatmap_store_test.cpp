/*
 * Tests how the database stores each song's beatmap, through songDao and the SQLite-backed
 * AppDatabase. Regenerating writes one row per played bar, and reading back yields what
 * SongPlaybackBeatmapBuilder builds. A failed rebuild keeps the old rows, and tampered rows come
 * back as decoding errors. Opening an existing file rebuilds only the songs whose stored rows
 * differ, and logs and skips the songs it cannot rebuild. The DatabaseOptions hooks buildBeatmap
 * and beforeStatement let tests inject build failures and watch builds and writes.
 */
#include "core/timing/song_playback_beatmap.h"
#include "core/db/beatmap_store.h"
#include "core/db/song_dao.h"
#include "core/logging/logger.h"

#include "db_test_support.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

struct BeatmapStoreTest : ::testing::Test {
    TempDir dir;
    // Each test gets a new TempDir, so the file starts empty. Within one test, reopening the same
    // path sees what the earlier database wrote.
    QString path = dir.filePath("orvanta.sqlite");

    std::unique_ptr<AppDatabase> open(DatabaseOptions options) { return std::make_unique<AppDatabase>(std::move(options)); }
    std::unique_ptr<AppDatabase> open() { return open(testDatabaseOptions(path)); }

    // Reads the raw stored columns ordered by sort_order as
    // "id|sort_order|playback_bar_index|bar_label|events_json", so tests compare storage and not
    // just decoded results. std::get throws if a column holds another type.
    static QStringList rowSummary(AppDatabase& database, const QString& songId) {
        return await(database.run([songId](DbSession& session) {
            QStringList rows;
            for (const auto& row : session.select(
                     "SELECT id, sort_order, playback_bar_index, bar_label, events_json FROM song_beatmap_entries "
                     "WHERE song_id = ? ORDER BY sort_order",
                     {songId}))
                rows << QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(std::get<QString>(row.values()[0]))
                            .arg(std::get<std::int64_t>(row.values()[1]))
                            .arg(std::get<std::int64_t>(row.values()[2]))
                            .arg(std::get<QString>(row.values()[3]), std::get<QString>(row.values()[4]));
            return rows;
        }));
    }

    // Runs raw SQL outside the DAO so tests can tamper with the stored rows.
    static void execute(AppDatabase& database, const std::string& sql) {
        await(database.run([sql](DbSession& session) { session.execute(sql); }));
    }
};

}  // namespace

TEST_F(BeatmapStoreTest, RegeneratedBeatmapIsStoredOneRowPerPlayedBarAndReadsBack) {
    auto database = open();
    const Song song = sampleSong("s1");
    await(database->songDao().saveSong(song));
    // A saved song has no beatmap until it is regenerated.
    EXPECT_EQ(awaitError(database->songDao().getSongBeatmap("s1")), "Beatmap not found for song: s1");

    await(database->songDao().regenerateBeatmap("s1"));
    const SongBeatmap expected = SongPlaybackBeatmapBuilder().build(song);
    EXPECT_EQ(await(database->songDao().getSongBeatmap("s1")), expected);
    const QStringList rows = rowSummary(*database, "s1");
    ASSERT_EQ(rows.size(), expected.size());
    // The first row has id "s1:1", sort_order 0 and playback bar 1, so the id is the song id plus
    // the playback bar and sort_order counts from zero. The third row follows the same pattern:
    // "s1:3", order 2, bar 3.
    EXPECT_TRUE(rows[0].startsWith("s1:1|0|1|-1|"));
    EXPECT_TRUE(rows[2].startsWith("s1:3|2|3|"));

    await(database->songDao().regenerateBeatmap("s1"));
    // A second regeneration leaves identical rows.
    EXPECT_EQ(rowSummary(*database, "s1"), rows);

    // An unknown song fails with its id in the message and leaves other songs' rows untouched.
    EXPECT_EQ(awaitError(database->songDao().regenerateBeatmap("nope")),
              "Cannot regenerate beatmap: song not found (nope)");
    EXPECT_EQ(rowSummary(*database, "s1"), rows);
}

TEST_F(BeatmapStoreTest, AFailedRebuildKeepsThePreviousRows) {
    auto options = testDatabaseOptions(path);
    auto fail = std::make_shared<std::atomic<bool>>(false);
    // The flag is shared through a shared_ptr, so the hook copied into options sees the test's
    // later store(true).
    options.buildBeatmap = [fail](const Song& song) {
        if (fail->load()) throw ArgumentError("song", "cannot build", song.id);
        return SongPlaybackBeatmapBuilder().build(song);
    };
    auto database = open(options);
    await(database->songDao().saveSong(sampleSong("s1")));
    await(database->songDao().regenerateBeatmap("s1"));
    const QStringList before = rowSummary(*database, "s1");
    fail->store(true);
    // ArgumentError formats as "name: message (value: v)".
    EXPECT_EQ(awaitError(database->songDao().regenerateBeatmap("s1")), "song: cannot build (value: s1)");
    EXPECT_EQ(rowSummary(*database, "s1"), before);
}

TEST_F(BeatmapStoreTest, TamperedRowsReachTheReaderWithTheirMessages) {
    auto database = open();
    await(database->songDao().saveSong(sampleSong("s1")));
    await(database->songDao().regenerateBeatmap("s1"));
    struct Case {
        const char* tamper;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"UPDATE song_beatmap_entries SET bpm = 'fast' WHERE id = 's1:2'",
         "song_beatmap_entries.bpm must be an integer, found text."},
        {"UPDATE song_beatmap_entries SET bar_kind = 'bridge' WHERE id = 's1:2'",
         "name: No enum value with that name (value: bridge)"},
        {"UPDATE song_beatmap_entries SET events_json = '{' WHERE id = 's1:2'", nullptr},
        {"UPDATE song_beatmap_entries SET audio_cue_triggers_json = '{}' WHERE id = 's1:2'",
         "Beatmap cue triggers must decode to a list."},
        {"DELETE FROM song_beatmap_entries WHERE id = 's1:3'",
         "Beatmap entries must be sequential from 1..n. Expected playback bar 3, got 4. (value: 4)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tamper);
        execute(*database, c.tamper);
        const QString error = awaitError(database->songDao().getSongBeatmap("s1"));
        if (c.message) {
            EXPECT_EQ(error.toStdString(), c.message);
        } else {
            EXPECT_TRUE(error.startsWith("Invalid JSON")) << error.toStdString();
        }
        // Regenerating after each case restores valid rows, so every tamper starts from a clean
        // beatmap.
        await(database->songDao().regenerateBeatmap("s1"));
    }
}

TEST_F(BeatmapStoreTest, OpenRebuildsOnlyWhatDiffersAndHealsTamperedRows) {
    {
        auto database = open();
        for (const auto& id : {"a", "b", "c"}) await(database->songDao().saveSong(sampleSong(id)));
        await(database->songDao().regenerateBeatmap("a"));
        await(database->songDao().regenerateBeatmap("b"));
        // Changes b's stored row so it no longer matches a rebuild. a still matches, and c was
        // never built.
        execute(*database, "UPDATE song_beatmap_entries SET bar_label = 'x', bpm = 1.5 WHERE id = 'b:2'");
        await(database->close());
    }
    auto options = testDatabaseOptions(path);
    struct Built {
        std::mutex mutex;
        QStringList ids;
    };
    auto built = std::make_shared<Built>();  // builds run on several threads
    std::vector<std::string> statements;
    auto writes = std::make_shared<QStringList>();
    options.buildBeatmap = [built](const Song& song) {
        {
            std::lock_guard lock(built->mutex);
            built->ids << song.id;
        }
        return SongPlaybackBeatmapBuilder().build(song);
    };
    // beforeStatement sees each SQL statement. A DELETE on the entries table marks one song's rows
    // being rewritten.
    options.beforeStatement = [writes](const std::string& sql) {
        if (sql.starts_with("DELETE FROM \"song_beatmap_entries\"")) *writes << "delete";
    };
    auto database = open(options);
    for (const auto& id : {"a", "b", "c"})
        EXPECT_EQ(await(database->songDao().getSongBeatmap(id)), SongPlaybackBeatmapBuilder().build(sampleSong(id)));
    // Every song is built once; only b (tampered) and c (never built) are written.
    built->ids.sort();
    EXPECT_EQ(built->ids, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(writes->size(), 2);
}

TEST_F(BeatmapStoreTest, ASongThatCannotBeRebuiltAtOpenIsLoggedAndSkipped) {
    {
        auto database = open();
        for (const auto& id : {"a", "b", "c"}) await(database->songDao().saveSong(sampleSong(id)));
        for (const auto& id : {"a", "b", "c"}) await(database->songDao().regenerateBeatmap(id));
        // Changing end_bar for all three songs means their stored beatmaps no longer match what a
        // rebuild would produce.
        execute(*database, "UPDATE songs SET end_bar = 20 WHERE id IN ('a', 'b', 'c')");
        // 'gong' is not a valid cue type, so song c can no longer be loaded (see the last check).
        execute(*database, "UPDATE song_events SET audio_cue_type = 'gong' WHERE song_id = 'c'");
        await(database->close());
    }
    auto options = testDatabaseOptions(path);
    options.buildBeatmap = [](const Song& song) {
        // Song b loads but its build throws, which covers the other failure path at open.
        if (song.id == "b") throw ArgumentError("song", "cannot build", song.id);
        return SongPlaybackBeatmapBuilder().build(song);
    };
    CapturingLogSink logs;
    auto database = open(options);
    EXPECT_EQ(await(database->songDao().getSongBeatmap("a")).size(),
              SongPlaybackBeatmapBuilder().build(*await(database->songDao().getSongById("a"))).size());
    EXPECT_TRUE(logs.contains(LogLevel::Severe, "Could not rebuild the stored beatmap of song b."));
    EXPECT_TRUE(logs.contains(LogLevel::Severe, "Could not load song c to rebuild its stored beatmap."));
    // b and c keep their previous rows; the open itself succeeded.
    EXPECT_EQ(await(database->songDao().getSongBeatmap("b")), SongPlaybackBeatmapBuilder().build(sampleSong("b")));
    EXPECT_EQ(await(database->songDao().getSongBeatmap("c")), SongPlaybackBeatmapBuilder().build(sampleSong("c")));
    EXPECT_TRUE(awaitError(database->songDao().getSongById("c")).contains("No enum value with that name"));
}
