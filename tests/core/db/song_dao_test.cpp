/*
 * Tests how SongDao stores whole songs across ten tables. The tests cover random round trips, edge
 * values, defaults for stored NULLs, replacement and ordering of child rows, all-or-nothing saves,
 * listing order, the delete cascade, and which writes wake the watch streams. The count and
 * execute helpers run through database.run, so they use the dao's own database rather than a
 * separate connection.
 */
#include "core/db/song_dao.h"

#include "core/db/table_rows.h"

#include "db_test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

struct SongDaoTest : ::testing::Test {
    TempDir dir;
    QString path = dir.filePath("orvanta.sqlite");
    AppDatabase database{testDatabaseOptions(path)};
    SongDao& songs = database.songDao();

    // With an empty songId the whole table is counted. Otherwise only rows whose song_id matches
    // are counted, so that form needs a table that has a song_id column.
    std::int64_t count(const char* table, const QString& songId = {}) {
        return await(database.run([table = QString::fromLatin1(table), songId](DbSession& session) {
            if (songId.isEmpty()) return session.selectInteger("SELECT count(*) FROM \"" + table.toStdString() + "\"");
            return session.selectInteger("SELECT count(*) FROM \"" + table.toStdString() + "\" WHERE \"song_id\" = ?",
                                         {songId});
        }));
    }

    void execute(const std::string& sql) {
        await(database.run([sql](DbSession& session) { session.execute(sql); }));
    }
};

}  // namespace

// createdAt is 1700000000 + (i * 7) % 5, which cycles through offsets 0, 2, 4, 1, 3. For example,
// i = 1 gives 7 % 5 = 2. The many ties exercise the id tie-break. The local sort copies the dao's
// order: newest first, then id ascending.
TEST_F(SongDaoTest, GeneratedSongsRoundTripWhole) {
    std::mt19937 random(20261215);
    std::vector<Song> saved;
    for (int i = 0; i < 25; ++i) {
        Song song = randomSong(random, newId(), 1700000000 + i * 7 % 5);
        await(songs.saveSong(song));
        saved.push_back(song);
        EXPECT_EQ(await(songs.getSongById(song.id)), song);
    }
    std::sort(saved.begin(), saved.end(), [](const Song& a, const Song& b) {
        return a.createdAt != b.createdAt ? a.createdAt > b.createdAt : a.id < b.id;
    });
    EXPECT_EQ(await(songs.getAllSongs()), saved);
}

TEST_F(SongDaoTest, EdgeValuesOfTheSongMappingRoundTrip) {
    Song song = sampleSong("s1");
    song.linkedAudio.reset();
    song.songEvents[0].audioCue.reset();
    song.loops[1].alternativeEndings.clear();
    song.loops[0].alternativeEndings[0].tempoChanges.clear();
    song.beatPatterns[0].repeatPass.reset();
    song.beatPatterns[0].accents.clear();
    // createdAt is stored in whole seconds, so 1700000000999 ms reads back as 1700000000 s. The
    // 999 ms are dropped, not rounded up.
    song.createdAt = QDateTime::fromMSecsSinceEpoch(1700000000999);
    await(songs.saveSong(song));
    Song expected = song;
    expected.createdAt = QDateTime::fromSecsSinceEpoch(1700000000);
    EXPECT_EQ(await(songs.getSongById("s1")), expected);

    // An ending's beat pattern has no repeat pass in its row.
    song.loops[0].alternativeEndings[0].beatPatterns[0].repeatPass = 2;
    await(songs.saveSong(song));
    EXPECT_FALSE(await(songs.getSongById("s1"))->loops[0].alternativeEndings[0].beatPatterns[0].repeatPass);
    EXPECT_FALSE(await(songs.getSongById("missing")));
}

// NULL offset, volume and live-mode flags read back as 0, 100 and true. A NULL cue volume reads
// back as 100.
TEST_F(SongDaoTest, StoredNullsReadWithTheirDefaults) {
    await(songs.saveSong(sampleSong("s1")));
    execute("UPDATE songs SET linked_audio_offset_milliseconds = NULL, linked_audio_volume_percent = NULL, "
            "linked_audio_play_in_live_mode = NULL");
    execute("UPDATE song_events SET audio_cue_volume_percent = NULL WHERE audio_cue_type IS NOT NULL");
    Song loaded = *await(songs.getSongById("s1"));
    EXPECT_EQ(loaded.linkedAudio, (LinkedAudioFile{"/audio/backing.wav", "backing.wav", 0, 100, true}));
    EXPECT_EQ(loaded.songEvents[1].audioCue->volumePercent, 100);

    // Without a display name there is no linked audio; without a cue type there is no cue.
    execute("UPDATE songs SET linked_audio_display_name = NULL");
    // Only the display name decides whether linked audio exists, and only the cue type decides
    // whether a cue exists. Leftover voice text does not bring the cue back.
    execute("UPDATE song_events SET audio_cue_type = NULL, audio_cue_voice_text = 'left over'");
    loaded = *await(songs.getSongById("s1"));
    EXPECT_FALSE(loaded.linkedAudio);
    EXPECT_FALSE(loaded.songEvents[1].audioCue);
}

// The five tempo changes a to e are replaced by c, a and x. Rows b, d and e must be gone, and
// sort_order follows the new list position: c=0, a=1, x=2. Resaving the song leaves the
// regenerated beatmap's row count unchanged.
TEST_F(SongDaoTest, SavingReplacesChildRowsInListOrderAndKeepsTheStoredBeatmap) {
    Song song = sampleSong("s1");
    song.tempoChanges = {{"a", 2, 100, 4, 4}, {"b", 3, 100, 4, 4}, {"c", 4, 100, 4, 4}, {"d", 5, 100, 4, 4},
                         {"e", 6, 100, 4, 4}};
    await(songs.saveSong(song));
    await(songs.regenerateBeatmap("s1"));
    const auto beatmapRows = count("song_beatmap_entries");

    song = song.copyWith({.tempoChanges = std::vector<SongTempoChange>{{"c", 4, 90, 4, 4}, {"a", 2, 90, 4, 4},
                                                                       {"x", 7, 90, 4, 4}}});
    // Rotating moves the first loop to the end, so loop order changes along with tempo order.
    std::rotate(song.loops.begin(), song.loops.begin() + 1, song.loops.end());  // the loop with the ending moves last
    await(songs.saveSong(song));
    const Song loaded = *await(songs.getSongById("s1"));
    EXPECT_EQ(loaded, song);
    EXPECT_EQ(count("song_tempo_changes"), 3);
    EXPECT_EQ(await(database.run([](DbSession& session) {
                  QStringList order;
                  for (const auto& row : session.select("SELECT id, sort_order FROM song_tempo_changes ORDER BY sort_order"))
                      order << std::get<QString>(row.values()[0]) + "=" +
                                   QString::number(std::get<std::int64_t>(row.values()[1]));
                  return order;
              })),
              (QStringList{"c=0", "a=1", "x=2"}));
    EXPECT_EQ(count("song_beatmap_entries"), beatmapRows);
}

TEST_F(SongDaoTest, AFailedSaveLeavesTheSongExactlyAsItWas) {
    const Song before = sampleSong("s1");
    await(songs.saveSong(before));
    await(songs.saveSong(sampleSong("s2")));

    struct Case {
        const char* name;
        Song song;
    };
    // There are two ways to break a UNIQUE key: an event id used twice within s1, and a
    // beat-pattern id that already belongs to s2's rows. In both cases s1 must read back exactly
    // as before, with its title change and any partial child rewrite gone.
    Song repeatedChild = before.copyWith({.title = QStringLiteral("Changed")});
    repeatedChild.songEvents.push_back(repeatedChild.songEvents[0]);  // one id twice within the song
    Song takenId = before.copyWith({.title = QStringLiteral("Changed")});
    takenId.beatPatterns[0].id = "s2-p1";  // held by the other song
    for (const auto& c : {Case{"repeated child id", repeatedChild}, Case{"id of another song's row", takenId}}) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(awaitError(songs.saveSong(c.song)).contains("UNIQUE constraint failed"));
        EXPECT_EQ(await(songs.getSongById("s1")), before);
    }
}

// "c" at 200 comes first. "a" and "b" tie at 100, so "a" comes before "b" by id, even though "b"
// was saved first.
TEST_F(SongDaoTest, SongsAreListedNewestFirstThenById) {
    await(songs.saveSong(sampleSong("b", "B", 100)));
    await(songs.saveSong(sampleSong("a", "A", 100)));
    await(songs.saveSong(sampleSong("c", "C", 200)));
    QStringList ids;
    for (const auto& song : await(songs.getAllSongs())) ids << song.id;
    EXPECT_EQ(ids, (QStringList{"c", "a", "b"}));
}

// Deleting an id that does not exist raises no error. The ending tables each keep exactly one row,
// s2's, which shows the delete reached s1's ending rows through its loops. The setlist item that
// names s1 survives.
TEST_F(SongDaoTest, DeletingASongRemovesItsRowsFromAllTenTablesAndLeavesSetlistItems) {
    await(songs.saveSong(sampleSong("s1")));
    await(songs.saveSong(sampleSong("s2")));
    await(songs.regenerateBeatmap("s1"));
    execute("INSERT INTO setlists VALUES ('l', 'Set', 0)");
    execute("INSERT INTO setlist_items VALUES ('i', 'l', 0, 's1', 'Sample', 1, 1)");
    await(songs.deleteSong("s1"));
    await(songs.deleteSong("never-there"));
    for (const char* table : {"song_tempo_changes", "song_loops", "song_events", "song_bar_beat_patterns",
                              "song_beatmap_entries"})
        EXPECT_EQ(count(table, "s1"), 0) << table;
    EXPECT_EQ(count("songs"), 1);
    EXPECT_EQ(count("song_loop_alternative_endings"), 1);  // s2's
    EXPECT_EQ(count("song_alternative_ending_tempo_changes"), 1);
    EXPECT_EQ(count("song_alternative_ending_events"), 1);
    EXPECT_EQ(count("song_alternative_ending_beat_patterns"), 1);
    EXPECT_EQ(count("setlist_items"), 1);
}

// Counts are cumulative per stream. Listening gives 1. Saving b gives 2. Saving b again with no
// change still gives 3. Regenerating a beatmap or deleting a missing song adds nothing. Deleting b
// gives 4. All three streams emit together, including song a's stream when only b changes.
TEST_F(SongDaoTest, WatchStreamsEmitAfterWritesToTheSongsTableOnly) {
    await(songs.saveSong(sampleSong("a", "A", 100)));
    StreamRecorder<std::vector<Song>> all;
    StreamRecorder<std::optional<Song>> songA;
    StreamRecorder<std::optional<Song>> songB;
    all.listen(songs.watchAllSongs());
    songA.listen(songs.watchSongById("a"));
    songB.listen(songs.watchSongById("b"));
    awaitIdle(database);

    struct Step {
        const char* name;
        std::function<void()> write;
        std::size_t emissions;  // per stream, cumulative
    };
    const std::vector<Step> steps = {
        {"listening", [] {}, 1},
        {"saving another song", [&] { await(songs.saveSong(sampleSong("b", "B", 200))); }, 2},
        {"saving a song unchanged", [&] { await(songs.saveSong(sampleSong("b", "B", 200))); }, 3},
        {"regenerating a beatmap", [&] { await(songs.regenerateBeatmap("a")); }, 3},
        {"deleting no song", [&] { await(songs.deleteSong("none")); }, 3},
        {"deleting a song", [&] { await(songs.deleteSong("b")); }, 4},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.write();
        awaitIdle(database);
        EXPECT_EQ(all.values.size(), step.emissions);
        EXPECT_EQ(songA.values.size(), step.emissions);
        EXPECT_EQ(songB.values.size(), step.emissions);
    }
    // The second list emission holds both songs. Song b's stream goes from absent to present to
    // absent again, while song a's latest value equals its sample.
    EXPECT_EQ(all.values[1].size(), 2u);
    EXPECT_EQ(all.values.back().size(), 1u);
    EXPECT_FALSE(songB.values.front());
    EXPECT_TRUE(songB.values[1]);
    EXPECT_FALSE(songB.values.back());
    EXPECT_EQ(songA.values.back(), sampleSong("a", "A", 100));
}
