/*
 * Checks the JSON exporter against a stored golden file, an empty library, a full round trip, an
 * empty restore, records the restore would refuse, and a library on a read-only file system. Each
 * test builds a BackupDatabase in a temporary directory, stores fixedLibrary() through the
 * repositories, then drives the exporter and restorer to completion with awaitTask. The exporter's
 * clock is fixed in BackupDatabase, so the exportedAt stamp is the same in every export. Creation
 * times depend on the process time zone, so tests that compare them call useCentralEuropeanTime()
 * before building the library.
 */
#include "backup_test_library.h"

#include "core/timing/song_playback_beatmap.h"
#include "core/db/db_test_support.h"
#include "core/errors/orvanta_error.h"
#include "support/await_task.h"
#include "support/small_tmpfs.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

// The directory macro is a string literal, so it joins the "/" at compile time and only the file
// name is added at run time.
QString goldenPath(const char* name) { return QStringLiteral(ORVANTA_BACKUP_GOLDEN_DIR "/") + QLatin1String(name); }

// ORVANTA_UPDATE_GOLDEN=1 rewrites the file instead of comparing; review the diff before committing it.
void expectGolden(const QByteArray& actual, const char* name) {
    // With the variable set, the helper writes and returns without comparing, so the test passes
    // whatever was exported.
    QFile file(goldenPath(name));
    if (qEnvironmentVariableIsSet("ORVANTA_UPDATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(actual);
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    // Both sides are compared as std::string so a mismatch prints as readable text.
    EXPECT_EQ(actual.toStdString(), file.readAll().toStdString());
}

}  // namespace

TEST(JsonBackupExporter, WritesTheFixedLibraryByteForByteAsTheGoldenFile) {
    // Must come before fixedLibrary(), whose local creation times are read in the zone set here;
    // in another zone the UTC stamps, and so the bytes, would differ.
    useCentralEuropeanTime();
    TempDir dir;
    BackupDatabase db(dir.filePath("orvanta.sqlite"));
    db.store(fixedLibrary());
    const QByteArray text = awaitTask(db.exporter.exportJson());
    expectGolden(text, "backup_v1.json");
    // Local noon on 1 May at UTC+2 is 10:00 UTC.
    EXPECT_TRUE(text.contains(R"("createdAt": "2024-05-01T10:00:00.000Z")"));
}

// This test skips useCentralEuropeanTime() because an empty library has no creation times, and
// exportedAt comes from the fixed clock.
TEST(JsonBackupExporter, AnEmptyLibraryExportsThreeEmptyArrays) {
    TempDir dir;
    BackupDatabase db(dir.filePath("orvanta.sqlite"));
    EXPECT_EQ(awaitTask(db.exporter.exportJson()).toStdString(),
              "{\n  \"schemaVersion\": 1,\n  \"exportedAt\": \"2024-07-01T09:15:30.250Z\",\n  \"songs\": [],\n"
              "  \"setlists\": [],\n  \"presets\": []\n}");
}

// Restoring into the source, which already holds the library, checks that a restore replaces
// records instead of adding duplicates; the fresh database checks it from nothing.
TEST(JsonBackup, RoundTripGivesBackEverythingInTheSameAndInAFreshDatabase) {
    useCentralEuropeanTime();
    TempDir dir;
    BackupDatabase source(dir.filePath("source.sqlite"));
    const BackupContents library = fixedLibrary();
    source.store(library);
    // Shows the store itself loses nothing, so any later mismatch comes from the export or
    // restore.
    ASSERT_EQ(source.contents(), library);
    const QByteArray first = awaitTask(source.exporter.exportJson());

    BackupDatabase fresh(dir.filePath("fresh.sqlite"));
    for (BackupDatabase* target : {&source, &fresh}) {
        SCOPED_TRACE(target->filePath.toStdString());
        awaitTask(target->restorer.restoreJson(first));
        EXPECT_EQ(target->contents(), library);  // ids, creation seconds, orders, nulls, endings
        for (const auto& song : library.songs)
            EXPECT_EQ(awaitTask(target->songs.loadSongBeatmap(song.id)), SongPlaybackBeatmapBuilder().build(song));
        // A second export byte-equal to the first shows the restore lost nothing the format
        // carries.
        EXPECT_EQ(awaitTask(target->exporter.exportJson()), first);
    }
}

TEST(JsonBackup, RestoringAnEmptyBackupEmptiesTheLibrary) {
    TempDir dir;
    BackupDatabase db(dir.filePath("orvanta.sqlite"));
    db.store(fixedLibrary());
    awaitTask(db.restorer.restoreJson(R"({"schemaVersion": 1, "songs": [], "setlists": [], "presets": []})"));
    EXPECT_EQ(db.contents(), BackupContents{});
    // An empty dump means no table keeps a row, including derived rows that the repositories'
    // listings would not show.
    EXPECT_EQ(db.dumpTables(), QString());
}

// A library can hold what the restore refuses (written before a check existed, or changed outside
// the application): the export fails naming the record rather than handing out a backup that
// cannot come back.
TEST(JsonBackupExporter, ALibraryRecordTheRestoreWouldRefuseFailsTheExportNamingIt) {
    struct Case {
        const char* tamper;
        const char* error;
    };
    const std::vector<Case> cases{
        {"UPDATE metronome_presets SET interval_milliseconds = 0 WHERE id = 'preset-2'",
         "The backup cannot be restored: preset \"Intervals\" (id preset-2): IntervalSettings.interval: "
         "Interval duration must be greater than zero. (value: 0 s)"},
        {"UPDATE songs SET start_bpm = 5000 WHERE title = 'Encore'",
         "The backup cannot be restored: song \"Encore\" (id 5b0e7f4a-0000-4000-8000-000000000001): Song.startBpm: "
         "Song.startBpm must be between 20 and 320. (value: 5000)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tamper);
        TempDir dir;
        BackupDatabase db(dir.filePath("orvanta.sqlite"));
        db.store(fixedLibrary());
        // Raw SQL bypasses the repositories' checks, which is how a refused value gets into the
        // library; the text is copied into the lambda so it owns its statement.
        awaitTask(db.database.run([sql = std::string(c.tamper)](DbSession& session) { session.execute(sql); }));
        try {
            awaitTask(db.exporter.exportJson());
            ADD_FAILURE() << "exported";
        } catch (const FormatError& error) {
            // Only FormatError is caught; any other exception escapes and fails the test.
            EXPECT_EQ(error.text().toStdString(), c.error);
        }
    }
}

// A library on a read-only file system (or a full disk, which opens the same way) still exports
// everything; a restore into it fails with SQLite's reason and changes nothing.
TEST(JsonBackup, ALibraryOnAReadOnlyFileSystemExportsAndRefusesTheRestore) {
    // A 1 MiB tmpfs; when it cannot be mounted the test is skipped with the reason it gives.
    SmallTmpfs fs(1024 * 1024);
    if (!fs.isMounted()) GTEST_SKIP() << fs.reason().toStdString();
    const QString path = fs.filePath("orvanta.sqlite");
    QByteArray exported;
    {
        BackupDatabase db(path);
        db.store(fixedLibrary());
        exported = awaitTask(db.exporter.exportJson());
        // The database is closed inside the scope so its writes are finished before the file
        // system is remounted read-only.
        awaitTask(db.database.close());
    }
    fs.remountReadOnly();
    // A digest of the file taken before the restore attempt proves afterwards that not one byte
    // changed.
    const QByteArray before = fileDigest(path);
    {
        BackupDatabase db(path);
        EXPECT_EQ(awaitTask(db.exporter.exportJson()), exported);
        try {
            awaitTask(db.restorer.restoreJson(exported));
            ADD_FAILURE() << "restored";
        } catch (const OrvantaError& error) {
            // The expected text is SQLite's own message, passed through unchanged.
            EXPECT_EQ(error.text(), "attempt to write a readonly database");
        }
        EXPECT_EQ(db.contents(), fixedLibrary());
        awaitTask(db.database.close());
    }
    EXPECT_EQ(fileDigest(path), before);
}
