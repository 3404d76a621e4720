#include "core/timing/song_playback_beatmap.h"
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

// Lists column names in declared order; a table that does not exist gives an empty list.
QStringList columnsOf(SQLite::Database& db, const QString& table) {
    QStringList names;
    SQLite::Statement query(db, "SELECT name FROM pragma_table_info(?)");
    query.bind(1, table.toStdString());
    while (query.executeStep()) names << QString::fromStdString(query.getColumn(0).getString());
    return names;
}

// Returns the first column of the first row as text, or an empty string when the query yields no
// row.
QString scalarText(SQLite::Database& db, const char* sql) {
    SQLite::Statement query(db, sql);
    return query.executeStep() ? QString::fromStdString(query.getColumn(0).getString()) : QString();
}

// Runs once for each old schema version, each run in its own temporary directory.
struct MigrationTest : ::testing::TestWithParam<int> {
    TempDir dir;
    QString path = dir.filePath("orvanta.sqlite");

    std::vector<Song> writeOldFile(int version) { return orvanta::testing::writeOldFile(path, version); }
};

}  // namespace

TEST_P(MigrationTest, OldFileOpensAtVersionFourWithEveryValueKept) {
    const int version = GetParam();
    const std::vector<Song> songs = writeOldFile(version);
    {
        AppDatabase database(testDatabaseOptions(path));
        // Songs read back equal to those written. Each stored beatmap must equal a fresh build
        // from its song, so the upgrade regenerates beatmaps.
        EXPECT_EQ(await(database.songDao().getAllSongs()), songs);
        for (const auto& song : songs) {
            const SongBeatmap stored = await(database.songDao().getSongBeatmap(song.id));
            EXPECT_EQ(stored, SongPlaybackBeatmapBuilder().build(song)) << song.id.toStdString();
        }
        const auto preset = await(database.run([](DbSession& session) {
            return readRow<MetronomePresetRow>(*session.selectOne("SELECT * FROM metronome_presets"));
        }));
        // Version 1 files have no click sound or volume columns, so the upgrade fills "tock" and
        // 100. Later files keep their stored "blip" and 70.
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
        // For version 1 the two added columns sit at the end rather than in schema order. The test
        // checks that tail, then compares both lists sorted.
        if (version < 2 && table->sqlName == "metronome_presets") {
            // The upgrade appends the two preset columns; rows are read by name.
            EXPECT_EQ(actual.mid(actual.size() - 2), (QStringList{"click_sound_set", "master_volume_percent"}));
            expected.sort();
            actual.sort();
        }
        EXPECT_EQ(actual, expected) << table->sqlName.toStdString();
    }
    // The stored statement has no trailing semicolon and no IF NOT EXISTS. The schema text is
    // adjusted both ways before the two are compared.
    EXPECT_EQ(scalarText(*db, "SELECT sql FROM sqlite_master WHERE name = 'song_beatmap_entries'") + ";",
              schema::songBeatmapEntries().createStatement().mid(QStringLiteral("CREATE TABLE IF NOT EXISTS ").size())
                  .prepend("CREATE TABLE "));
    EXPECT_EQ(scalarText(*db, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(scalarText(*db, "SELECT count(*) FROM pragma_foreign_key_check"), "0");
    // Only the first transition step row is read; its cue type and volume must survive the upgrade
    // as "voice/90".
    EXPECT_EQ(scalarText(*db, "SELECT audio_cue_type || '/' || audio_cue_volume_percent FROM setlist_transition_steps"),
              "voice/90");
}

INSTANTIATE_TEST_SUITE_P(FromVersion, MigrationTest, ::testing::Values(1, 2, 3));

// The first block creates a current version 4 file with one song and its beatmap, giving a
// baseline schema and digest.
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

    // Marking the file as version 5 through a raw connection simulates a file from a newer
    // application.
    openRaw(path)->exec("PRAGMA user_version = 5");
    const QByteArray digestOfNewer = fileDigest(path);
    {
        CapturingLogSink logs;
        AppDatabase database(testDatabaseOptions(path));
        // The open failure surfaces on the first DAO call, not in the constructor, and is logged
        // at Severe level.
        EXPECT_EQ(awaitError(database.songDao().getAllSongs()),
                  "Unsupported database schema version: 5 (this application reads up to 4).");
        EXPECT_TRUE(logs.contains(LogLevel::Severe, "Failed to open the database."));
        await(database.close());
    }
    // The refused file keeps its exact bytes.
    EXPECT_EQ(fileDigest(path), digestOfNewer);
}

TEST(Migration, NewFileGetsTheFourteenTablesInCreationOrderAndTheOwnerIndexes) {
    TempDir dir;
    // Intermediate folders are created on open.
    const QString path = dir.filePath("sub/folder/orvanta.sqlite");  // the folder is created
    {
        AppDatabase database(testDatabaseOptions(path));
        EXPECT_TRUE(await(database.songDao().getAllSongs()).empty());
        await(database.close());
    }
    auto db = openRaw(path);
    QStringList tables;
    // Ordering by rowid returns tables in the order they were created.
    SQLite::Statement query(*db, "SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
    std::vector<QString> statements;
    while (query.executeStep()) {
        tables << QString::fromStdString(query.getColumn(0).getString());
        statements.push_back(QString::fromStdString(query.getColumn(1).getString()));
    }
    QStringList expected;
    for (const TableSpec* table : schema::allSchemaEntities()) expected << table->sqlName;
    EXPECT_EQ(tables, expected);
    // The first table created is metronome_presets, with the stored text matching its schema
    // statement minus IF NOT EXISTS.
    EXPECT_EQ(statements[0] + ";", QString(schema::metronomePresets().createStatement()).replace("IF NOT EXISTS ", ""));
    EXPECT_EQ(db->execAndGet("PRAGMA user_version").getInt(), 4);
    // Eleven indexes with "_by_" in their names are expected on a new file.
    EXPECT_EQ(scalarText(*db, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE '%_by_%'"), "11");
}
