#include "core/audio/song_playback_beatmap.h"
#include "core/db/app_schema.h"
#include "core/db/song_dao.h"
#include "core/db/song_store.h"
#include "core/db/table_rows.h"
#include "core/logging/logger.h"

#include "db_test_support.h"

#include <gtest/gtest.h>

#include <SQLiteCpp/Statement.h>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

// The schema of an older file, built from today's tables: version 3 adds a bookmark column to the four
// tables that had one, version 2 lacks the five tables that came with version 3, version 1 also lacks
// the two preset columns that came with version 2.
std::vector<TableSpec> oldSchema(int version) {
    std::vector<TableSpec> tables;
    const std::set<QString> addedInVersion3 = {"song_loop_alternative_endings", "song_alternative_ending_tempo_changes",
                                               "song_alternative_ending_events",
                                               "song_alternative_ending_beat_patterns", "song_beatmap_entries"};
    for (const TableSpec* current : schema::allSchemaEntities()) {
        if (version < 3 && addedInVersion3.contains(current->sqlName)) continue;
        TableSpec table = *current;
        auto insertAfter = [&](const char* after, const char* column) {
            const int index = table.columnIndex(QString::fromLatin1(after));
            table.columns.insert(table.columns.begin() + index + 1, nullable(textColumn(column)));
        };
        if (table.sqlName == "songs") insertAfter("linked_audio_display_name", "linked_audio_bookmark_base64");
        if (table.columnIndex(u"audio_cue_custom_file_display_name") >= 0)
            insertAfter("audio_cue_custom_file_display_name", "audio_cue_custom_file_bookmark_base64");
        if (version < 2 && table.sqlName == "metronome_presets") {
            std::erase_if(table.columns, [](const ColumnSpec& c) {
                return c.sqlName == "click_sound_set" || c.sqlName == "master_volume_percent";
            });
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

QStringList columnsOf(SQLite::Database& db, const QString& table) {
    QStringList names;
    SQLite::Statement query(db, "SELECT name FROM pragma_table_info(?)");
    query.bind(1, table.toStdString());
    while (query.executeStep()) names << QString::fromStdString(query.getColumn(0).getString());
    return names;
}

QString scalarText(SQLite::Database& db, const char* sql) {
    SQLite::Statement query(db, sql);
    return query.executeStep() ? QString::fromStdString(query.getColumn(0).getString()) : QString();
}

struct MigrationTest : ::testing::TestWithParam<int> {
    TempDir dir;
    QString path = dir.filePath("orvanta.sqlite");

    // Writes an old file with rows in every table it has; returns the songs it holds.
    std::vector<Song> writeOldFile(int version) {
        std::vector<Song> songs;
        {
            DbSession session(testDatabaseOptions(path));
            session.connect();
            for (const auto& table : oldSchema(version)) session.execute(table.createStatement().toStdString());
            session.execute("PRAGMA user_version = " + std::to_string(version));

            for (int i = 0; i < 3; ++i) {
                Song song = sampleSong(QStringLiteral("song-%1").arg(i), QStringLiteral("Song %1").arg(i), 1700000000 - i);
                if (version < 3)
                    for (auto& loop : song.loops) loop.alternativeEndings.clear();
                SongStore::saveSong(session, song);
                songs.push_back(song);
            }
            session.execute("UPDATE songs SET linked_audio_bookmark_base64 = 'Ym9vaw=='");
            session.execute("UPDATE song_events SET audio_cue_custom_file_bookmark_base64 = 'Ym9vaw=='");
            if (version == 3) {
                session.execute("UPDATE song_alternative_ending_events SET audio_cue_custom_file_bookmark_base64 = 'x'");
                // A stale stored beatmap: the open replaces it.
                session.execute(
                    "INSERT INTO song_beatmap_entries VALUES ('song-0:1', 'song-0', 0, 1, 'old', 'notation', 1, 1, "
                    "NULL, NULL, NULL, 60, 4, 4, 'one', '[]', '[]', '[]')");
            }
            if (version < 2) {
                session.execute(
                    "INSERT INTO metronome_presets (id, name, bpm, beats_per_bar, beat_unit, subdivision, "
                    "accent_pattern_json, interval_milliseconds, interval_bpm_step_enabled, interval_bpm_step, "
                    "interval_max_duration_milliseconds) VALUES ('p1', 'Old', 90, 3, 4, 'two', '[\"high\"]', 30000, 1, 5, "
                    "NULL)");
            } else {
                session.execute(
                    "INSERT INTO metronome_presets VALUES ('p1', 'Old', 90, 3, 4, 'two', 'blip', 70, '[\"high\"]', "
                    "30000, 1, 5, NULL)");
            }
            session.execute("INSERT INTO setlists VALUES ('l1', 'Gig', 1700000100)");
            session.execute("INSERT INTO setlist_items VALUES ('i1', 'l1', 0, 'song-0', 'Song 0', 1, 0)");
            session.execute(
                "INSERT INTO setlist_transition_steps VALUES ('t1', 'i1', 0, 'audio', 0, 'voice', 'Next', NULL, "
                "NULL, NULL, 'Ym9vaw==', 90)");
        }
        return songs;
    }
};

}  // namespace

TEST_P(MigrationTest, OldFileOpensAtVersionFourWithEveryValueKept) {
    const int version = GetParam();
    const std::vector<Song> songs = writeOldFile(version);
    {
        AppDatabase database(testDatabaseOptions(path));
        EXPECT_EQ(await(database.songDao().getAllSongs()), songs);
        for (const auto& song : songs) {
            const SongBeatmap stored = await(database.songDao().getSongBeatmap(song.id));
            EXPECT_EQ(stored, SongPlaybackBeatmapBuilder().build(song)) << song.id.toStdString();
        }
        const auto preset = await(database.run([](DbSession& session) {
            return readRow<MetronomePresetRow>(*session.selectOne("SELECT * FROM metronome_presets"));
        }));
        EXPECT_EQ(preset.clickSoundSet, version < 2 ? "tock" : "blip");
        EXPECT_EQ(preset.masterVolumePercent, version < 2 ? 100 : 70);
        EXPECT_EQ(preset.intervalMilliseconds, 30000);
        EXPECT_EQ(preset.intervalBpmStepEnabled, true);
        await(database.close());
    }

    auto db = openRaw(path);
    EXPECT_EQ(db->execAndGet("PRAGMA user_version").getInt(), 4);
    for (const TableSpec* table : schema::allSchemaEntities()) {
        QStringList expected;
        for (const auto& column : table->columns) expected << column.sqlName;
        QStringList actual = columnsOf(*db, table->sqlName);
        if (version < 2 && table->sqlName == "metronome_presets") {
            // The upgrade appends the two preset columns; rows are read by name.
            EXPECT_EQ(actual.mid(actual.size() - 2), (QStringList{"click_sound_set", "master_volume_percent"}));
            expected.sort();
            actual.sort();
        }
        EXPECT_EQ(actual, expected) << table->sqlName.toStdString();
    }
    EXPECT_EQ(scalarText(*db, "SELECT sql FROM sqlite_master WHERE name = 'song_beatmap_entries'") + ";",
              schema::songBeatmapEntries().createStatement().mid(QStringLiteral("CREATE TABLE IF NOT EXISTS ").size())
                  .prepend("CREATE TABLE "));
    EXPECT_EQ(scalarText(*db, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(scalarText(*db, "SELECT count(*) FROM pragma_foreign_key_check"), "0");
    EXPECT_EQ(scalarText(*db, "SELECT audio_cue_type || '/' || audio_cue_volume_percent FROM setlist_transition_steps"),
              "voice/90");
}

INSTANTIATE_TEST_SUITE_P(FromVersion, MigrationTest, ::testing::Values(1, 2, 3));

TEST(Migration, VersionFourFileKeepsItsSchemaAndNewerVersionIsRefusedUntouched) {
    TempDir dir;
    const QString path = dir.filePath("orvanta.sqlite");
    {
        AppDatabase database(testDatabaseOptions(path));
        await(database.songDao().saveSong(sampleSong("s1")));
        await(database.songDao().regenerateBeatmap("s1"));
        await(database.close());
    }
    const QString schemaBefore = scalarText(*openRaw(path), "SELECT group_concat(sql, ';') FROM sqlite_master");
    const QByteArray digestBefore = fileDigest(path);
    {
        AppDatabase database(testDatabaseOptions(path));
        EXPECT_EQ(await(database.songDao().getSongById("s1"))->id, "s1");
        await(database.close());
    }
    // Reopening a current file with unchanged beatmaps writes nothing at all.
    EXPECT_EQ(fileDigest(path), digestBefore);
    EXPECT_EQ(scalarText(*openRaw(path), "SELECT group_concat(sql, ';') FROM sqlite_master"), schemaBefore);

    openRaw(path)->exec("PRAGMA user_version = 5");
    const QByteArray digestOfNewer = fileDigest(path);
    {
        CapturingLogSink logs;
        AppDatabase database(testDatabaseOptions(path));
        EXPECT_EQ(awaitError(database.songDao().getAllSongs()),
                  "Unsupported database schema version: 5 (this application reads up to 4).");
        EXPECT_TRUE(logs.contains(LogLevel::Severe, "Failed to open the database."));
        await(database.close());
    }
    EXPECT_EQ(fileDigest(path), digestOfNewer);
}

TEST(Migration, NewFileGetsTheFourteenTablesInCreationOrderAndTheOwnerIndexes) {
    TempDir dir;
    const QString path = dir.filePath("sub/folder/orvanta.sqlite");  // the folder is created
    {
        AppDatabase database(testDatabaseOptions(path));
        EXPECT_TRUE(await(database.songDao().getAllSongs()).empty());
        await(database.close());
    }
    auto db = openRaw(path);
    QStringList tables;
    SQLite::Statement query(*db, "SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
    std::vector<QString> statements;
    while (query.executeStep()) {
        tables << QString::fromStdString(query.getColumn(0).getString());
        statements.push_back(QString::fromStdString(query.getColumn(1).getString()));
    }
    QStringList expected;
    for (const TableSpec* table : schema::allSchemaEntities()) expected << table->sqlName;
    EXPECT_EQ(tables, expected);
    EXPECT_EQ(statements[0] + ";", QString(schema::metronomePresets().createStatement()).replace("IF NOT EXISTS ", ""));
    EXPECT_EQ(db->execAndGet("PRAGMA user_version").getInt(), 4);
    EXPECT_EQ(scalarText(*db, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE '%_by_%'"), "11");
}
