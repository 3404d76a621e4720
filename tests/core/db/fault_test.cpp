/*
 * Tests how AppDatabase behaves when the file or the process goes wrong. Cases include unreadable
 * files, a process killed during a save, a beatmap rebuild or a migration, full or read-only
 * storage, tampered rows, integers out of range, a write lock held by another process, and writes
 * from another connection. The crash tests run the helper once with kill point 0 to count
 * statements. Before each run with a kill point from killPoints, they restore a FileSnapshot of
 * the database and its -wal and -shm files. Afterwards they inspect the file through raw SQLite
 * reads before opening it through AppDatabase, which may repair it. prepareSongFile gives most
 * tests a closed file holding sampleSong("s1") and its beatmap.
 */
#include "core/timing/song_playback_beatmap.h"
#include "core/db/preset_dao.h"
#include "core/db/setlist_dao.h"
#include "core/db/song_dao.h"
#include "core/logging/logger.h"

#include "db_test_support.h"
#include "support/child_process_skip.h"
#include "support/small_tmpfs.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <SQLiteCpp/Statement.h>

#include <functional>
#include <set>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

struct HelperResult {
    bool killed = false;
    int exitCode = 0;
    QString output;
};

// Waits up to 60 s. A process ended by SIGKILL counts as a crash exit, which sets killed; output
// holds standard output only.
HelperResult runHelper(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(ORVANTA_DB_CRASH_HELPER), arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::CrashExit, process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput())};
}

// Kill point 0 never fires, so the helper completes and prints "statements <n>"; section(' ', 1)
// takes the text after the first space, for example "statements 42\n" gives 42.
int statementCount(const QString& scenario, const QString& path) {
    const HelperResult run = runHelper({scenario, path, "0"});
    EXPECT_FALSE(run.killed);
    const int n = run.output.section(' ', 1).trimmed().toInt();
    EXPECT_GT(n, 0) << run.output.toStdString();
    return n;
}

// Every point of a short operation; a spread of points (start, quarters, end) of a long one.
std::set<int> killPoints(int statements, int dense) {
    // For statements = 40 and dense = 10 the points are 1..10 plus 20, 30, 38, 39 and 40. The k >=
    // 1 filter drops spread points that fall to 0 or below for very short operations, such as
    // statements / 4 when statements is 2.
    std::set<int> points;
    for (int k = 1; k <= std::min(statements, dense); ++k) points.insert(k);
    for (int k : {statements / 4, statements / 2, 3 * statements / 4, statements - 2, statements - 1, statements})
        if (k >= 1) points.insert(k);
    return points;
}

// A database file with its write-ahead log, saved and put back between crash runs.
struct FileSnapshot {
    QString path;
    std::map<QString, QByteArray> files;

    // Files that cannot be read, such as a -wal that does not exist yet, are not recorded.
    explicit FileSnapshot(QString databasePath) : path(std::move(databasePath)) {
        for (const QString& name : {path, path + "-wal", path + "-shm"}) {
            QFile file(name);
            if (file.open(QIODevice::ReadOnly)) files[name] = file.readAll();
        }
    }
    // All three files are removed first, so a log left by a killed run cannot survive next to the
    // restored database; files that were absent at capture stay absent.
    void restore() const {
        for (const QString& name : {path, path + "-wal", path + "-shm"}) QFile::remove(name);
        for (const auto& [name, bytes] : files) {
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
    }
};

// Each call opens and drops its own connection and returns the first column of the first row as
// text, or an empty string when there is no row.
QString scalarText(const QString& path, const char* sql) {
    auto db = openRaw(path);
    SQLite::Statement query(*db, sql);
    return query.executeStep() ? QString::fromStdString(query.getColumn(0).getString()) : QString();
}

// The file must pass SQLite's integrity check and show no foreign key violations.
void expectIntact(const QString& path) {
    EXPECT_EQ(scalarText(path, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(scalarText(path, "SELECT count(*) FROM pragma_foreign_key_check"), "0");
}

// The database is closed at the end, so later steps start from a file no connection holds.
void prepareSongFile(const QString& path) {
    AppDatabase database(testDatabaseOptions(path));
    await(database.songDao().saveSong(sampleSong("s1")));
    await(database.songDao().regenerateBeatmap("s1"));
    await(database.close());
}

}  // namespace

TEST(DatabaseFaults, UnreadableFileFailsEveryOperationAndIsLeftByteIdentical) {
    TempDir dir;
    const QString truncated = dir.filePath("truncated.sqlite");
    prepareSongFile(truncated);
    {
        QFile file(truncated);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The file must be larger than three 4096-byte blocks, so cutting it to two certainly
        // loses stored content.
        ASSERT_GT(file.size(), 3 * 4096);
        file.resize(2 * 4096);
    }
    const QString text = dir.filePath("text.sqlite");
    const QString noise = dir.filePath("noise.sqlite");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("These are my setlists, not a database.\n");
        QFile random(noise);
        ASSERT_TRUE(random.open(QIODevice::WriteOnly));
        QByteArray bytes(8192, '\0');
        for (auto& byte : bytes) byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
        random.write(bytes);
    }
    struct Case {
        QString path;
        const char* reason;
    };
    // Text and random bytes are rejected as not a database, while the cut file fails as malformed.
    for (const auto& c : {Case{text, "file is not a database"}, Case{noise, "file is not a database"},
                          Case{truncated, "database disk image is malformed"}}) {
        SCOPED_TRACE(c.path.toStdString());
        const QByteArray before = fileDigest(c.path);
        {
            CapturingLogSink logs;
            AppDatabase database(testDatabaseOptions(c.path));
            // Constructing AppDatabase does not fail; the open error reaches the first request.
            EXPECT_EQ(awaitError(database.songDao().getAllSongs()), c.reason);
            // The next request tries the open again and fails the same way.
            EXPECT_EQ(awaitError(database.songDao().saveSong(sampleSong("new"))), c.reason);
            // Two severe log entries, one per request, show that the failed open was retried
            // instead of remembered.
            EXPECT_EQ(logs.count(LogLevel::Severe, "Failed to open the database."), 2);
            await(database.close());
        }
        // No failed open may change a byte of the file.
        EXPECT_EQ(fileDigest(c.path), before);
    }
}

TEST(DatabaseFaults, ProcessKilledMidSaveLeavesTheOldOrTheNewSong) {
    SKIP_WITH_CHILD_PROCESS();
    TempDir dir;
    const QString path = dir.filePath("orvanta.sqlite");
    prepareSongFile(path);
    const FileSnapshot snapshot(path);
    // The kill points are derived from the statement count of a full run.
    const int statements = statementCount("save", path);
    const Song before = sampleSong("s1");
    const Song after = crashHelperChangedSong();
    std::set<QString> outcomes;
    for (int k : killPoints(statements, 10)) {
        SCOPED_TRACE(k);
        snapshot.restore();
        // Each chosen point lies within the counted statements, so the helper must be killed.
        ASSERT_TRUE(runHelper({"save", path, QString::number(k)}).killed);
        {
            AppDatabase database(testDatabaseOptions(path));
            const auto song = await(database.songDao().getSongById("s1"));
            ASSERT_TRUE(song);
            // After the crash the song is either wholly old or wholly new, never a mix of the two.
            EXPECT_TRUE(*song == before || *song == after);
            outcomes.insert(*song == before ? "old" : "new");
            await(database.close());
        }
        expectIntact(path);
    }
    // Both outcomes must occur, so the chosen points fall on both sides of the commit.
    EXPECT_EQ(outcomes, (std::set<QString>{"old", "new"}));  // killed before and after the commit
    snapshot.restore();
    // A point past the last statement is never reached, so the helper finishes normally.
    EXPECT_FALSE(runHelper({"save", path, QString::number(statements + 1)}).killed);
}

TEST(DatabaseFaults, ProcessKilledMidRegenerateLeavesTheOldOrTheNewBeatmap) {
    SKIP_WITH_CHILD_PROCESS();
    TempDir dir;
    const QString path = dir.filePath("orvanta.sqlite");
    prepareSongFile(path);
    {
        // The song changes, so regenerating replaces its stored rows.
        AppDatabase database(testDatabaseOptions(path));
        // s1 now differs from the song its stored beatmap was built from.
        await(database.songDao().saveSong(crashHelperChangedSong()));
        await(database.close());
    }
    const FileSnapshot snapshot(path);
    const int statements = statementCount("regenerate", path);
    const SongBeatmap oldBeatmap = SongPlaybackBeatmapBuilder().build(sampleSong("s1"));
    const SongBeatmap newBeatmap = SongPlaybackBeatmapBuilder().build(crashHelperChangedSong());
    // If the two beatmaps were equal, the test could not tell old rows from new ones.
    ASSERT_NE(oldBeatmap, newBeatmap);
    for (int k : killPoints(statements, 5)) {
        SCOPED_TRACE(k);
        snapshot.restore();
        ASSERT_TRUE(runHelper({"regenerate", path, QString::number(k)}).killed);
        // Read the rows as the crash left them, before an open could rebuild them.
        const QString rows = scalarText(path, "SELECT count(*) FROM song_beatmap_entries WHERE song_id = 's1'");
        // A row count between the two sizes would mean a partly written beatmap.
        EXPECT_TRUE(rows == QString::number(oldBeatmap.size()) || rows == QString::number(newBeatmap.size()));
        expectIntact(path);
        AppDatabase database(testDatabaseOptions(path));
        // Whatever the crash left, opening through AppDatabase yields the beatmap of the current
        // song.
        EXPECT_EQ(await(database.songDao().getSongBeatmap("s1")), newBeatmap);  // the open heals it
        await(database.close());
    }
}

TEST(DatabaseFaults, ProcessKilledMidMigrationOrRebuildRecoversOnTheNextOpen) {
    SKIP_WITH_CHILD_PROCESS();
    TempDir dir;
    const QString path = dir.filePath("orvanta.sqlite");
    const std::vector<Song> songs = writeOldFile(path, 1);
    const FileSnapshot snapshot(path);
    const int statements = statementCount("open", path);
    // dense 0 gives only the spread points.
    std::set<int> points = killPoints(statements, 0);
    // Adds points 2, 8, 14, 20, 26, 32 and 38 inside the upgrade.
    for (int k = 2; k <= 38; k += 6) points.insert(k);  // inside the upgrade transaction
    std::set<QString> versions;
    for (int k : points) {
        SCOPED_TRACE(k);
        snapshot.restore();
        ASSERT_TRUE(runHelper({"open", path, QString::number(k)}).killed);
        const QString version = scalarText(path, "PRAGMA user_version");
        versions.insert(version);
        // Version 1 means the upgrade never committed, so none of its columns or tables may exist.
        if (version == "1") {
            // The old version and the old schema, untouched.
            EXPECT_EQ(scalarText(path, "SELECT count(*) FROM pragma_table_info('metronome_presets') "
                                       "WHERE name = 'click_sound_set'"),
                      "0");
            EXPECT_EQ(scalarText(path, "SELECT count(*) FROM sqlite_master WHERE name = 'song_beatmap_entries'"), "0");
        } else {
            // Otherwise the file must be at version 4; no intermediate version may be left behind.
            EXPECT_EQ(version, "4");
            // Each song's stored beatmap is complete or not there at all.
            for (const auto& song : songs) {
                const QString rows = scalarText(
                    path, QStringLiteral("SELECT count(*) FROM song_beatmap_entries WHERE song_id = '%1'")
                              .arg(song.id)
                              .toUtf8()
                              .constData());
                // A beatmap with a row count other than zero or the full size would be a partial
                // write.
                EXPECT_TRUE(rows == "0" || rows == QString::number(SongPlaybackBeatmapBuilder().build(song).size()));
            }
        }
        expectIntact(path);
        AppDatabase database(testDatabaseOptions(path));
        // Whatever point the kill hit, the next open yields the written songs and their full
        // beatmaps.
        EXPECT_EQ(await(database.songDao().getAllSongs()), songs);
        for (const auto& song : songs)
            EXPECT_EQ(await(database.songDao().getSongBeatmap(song.id)), SongPlaybackBeatmapBuilder().build(song));
        await(database.close());
    }
    // The points must cover both sides of the upgrade commit.
    EXPECT_EQ(versions, (std::set<QString>{"1", "4"}));
}

TEST(DatabaseFaults, FullDiskOrReadOnlyFileFailsTheSaveWithSqliteErrorAndKeepsTheData) {
    TempDir dir;
    const QString path = dir.filePath("orvanta.sqlite");
    prepareSongFile(path);
    const QString pages = scalarText(path, "PRAGMA page_count");

    std::mt19937 random(7);
    Song big = randomSong(random, "big", 1700000000);
    // Two hundred events with 300-character titles make the song too big for the pages left.
    for (int i = 0; i < 200; ++i) big.songEvents.push_back({QStringLiteral("big-x%1").arg(i), 1, QString(300, 'x'), {}, 0});

    struct Case {
        const char* name;
        DatabaseOptions options;
        const char* reason;
    };
    DatabaseOptions full = testDatabaseOptions(path);
    // The file may not grow beyond its current page count, so any write needing a new page fails.
    full.connectionPragmas = {"PRAGMA max_page_count = " + pages.toStdString()};
    DatabaseOptions readOnly = testDatabaseOptions(path);
    readOnly.readOnly = true;
    for (const auto& c : {Case{"disk full", full, "database or disk is full"},
                          Case{"read-only", readOnly, "attempt to write a readonly database"}}) {
        SCOPED_TRACE(c.name);
        AppDatabase database(c.options);
        // Reading still works under both limits.
        EXPECT_EQ(await(database.songDao().getSongById("s1")), sampleSong("s1"));
        EXPECT_EQ(awaitError(database.songDao().saveSong(big)), c.reason);
        Song changed = sampleSong("s1", "Changed");
        changed.songEvents = big.songEvents;
        // Overwriting an existing song fails as well as adding a new one.
        EXPECT_EQ(awaitError(database.songDao().saveSong(changed)), c.reason);
        // After the failed saves, the old song is unchanged and no trace of "big" exists.
        EXPECT_EQ(await(database.songDao().getSongById("s1")), sampleSong("s1"));
        EXPECT_FALSE(await(database.songDao().getSongById("big")));
        await(database.close());
    }
    expectIntact(path);
}

// On a real file system with no byte left, or mounted read-only (root cannot write there either):
// the library still opens and reads, every change fails with SQLite's reason, and the file is
// left exactly as it was.
TEST(DatabaseFaults, AFullOrReadOnlyFileSystemStillOpensAndReadsAndRefusesEveryWrite) {
    enum class Trouble { full, readOnly };
    struct Case {
        const char* name;
        bool writeAheadLog;  // the mode the application leaves its files in
        Trouble trouble;
        const char* warning;
        const char* writeError;
    };
    const std::vector<Case> cases{
        {"log file, full disk", true, Trouble::full, "The database file cannot be written here; it is opened read-only.",
         "attempt to write a readonly database"},
        {"journal file, full disk", false, Trouble::full, "The database stays in its rollback-journal mode.",
         "database or disk is full"},
        {"log file, read-only folder", true, Trouble::readOnly,
         "The database file cannot be written here; it is opened read-only.", "attempt to write a readonly database"},
        {"journal file, read-only folder", false, Trouble::readOnly,
         "The database file is read-only: its stored beatmaps are not rebuilt at this open.",
         "attempt to write a readonly database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A 1 MiB file system; when it cannot be mounted here, the test is skipped with the
        // reason.
        SmallTmpfs fs(1024 * 1024);
        if (!fs.isMounted()) GTEST_SKIP() << fs.reason().toStdString();
        const QString path = fs.filePath("orvanta.sqlite");
        prepareSongFile(path);
        // Non-log cases switch the file to a rollback journal through a raw connection before the
        // storage is broken.
        if (!c.writeAheadLog) openRaw(path)->exec("PRAGMA journal_mode = DELETE");
        if (c.trouble == Trouble::full) fs.fillToTheLastByte();
        else fs.remountReadOnly();
        // The digest is taken after the storage is broken, so only the database's own actions
        // could change the file afterwards.
        const QByteArray before = fileDigest(path);
        {
            CapturingLogSink logs;
            AppDatabase database(testDatabaseOptions(path));
            EXPECT_EQ(await(database.songDao().getAllSongs()), std::vector<Song>{sampleSong("s1")});
            EXPECT_EQ(await(database.songDao().getSongById("s1")), sampleSong("s1"));
            EXPECT_EQ(await(database.songDao().getSongBeatmap("s1")), SongPlaybackBeatmapBuilder().build(sampleSong("s1")));
            EXPECT_EQ(awaitError(database.songDao().saveSong(sampleSong("s2"))), c.writeError);
            EXPECT_EQ(awaitError(database.songDao().deleteSong("s1")), c.writeError);
            EXPECT_EQ(await(database.songDao().getAllSongs()), std::vector<Song>{sampleSong("s1")});
            // Each case logs its own warning, yet none counts as a failed open.
            EXPECT_TRUE(logs.contains(LogLevel::Warning, c.warning));
            EXPECT_EQ(logs.count(LogLevel::Severe, "Failed to open the database."), 0);
            await(database.close());
        }
        // Neither reads nor refused writes may change a byte of the file.
        EXPECT_EQ(fileDigest(path), before);
    }
}

TEST(DatabaseFaults, TamperedSongRowsReachTheCallerWithTheirMessages) {
    TempDir dir;
    const QString path = dir.filePath("orvanta.sqlite");
    AppDatabase database(testDatabaseOptions(path));
    await(database.songDao().saveSong(sampleSong("s1")));
    StreamRecorder<std::vector<Song>> watcher;
    watcher.listen(database.songDao().watchAllSongs());
    struct Case {
        const char* tamper;
        const char* repair;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"UPDATE songs SET start_bpm = 'fast'", "UPDATE songs SET start_bpm = 120",
         "songs.start_bpm must be an integer, found text."},
        {"UPDATE song_tempo_changes SET bpm = 1.5 WHERE id = 's1-t1'",
         "UPDATE song_tempo_changes SET bpm = 140 WHERE id = 's1-t1'",
         "song_tempo_changes.bpm must be an integer, found real."},
        {"UPDATE song_bar_beat_patterns SET subdivision = 'eleven' WHERE id = 's1-p1'",
         "UPDATE song_bar_beat_patterns SET subdivision = 'one' WHERE id = 's1-p1'",
         "name: No enum value with that name (value: eleven)"},
        {"UPDATE song_events SET audio_cue_type = 'gong' WHERE id = 's1-ev2'",
         "UPDATE song_events SET audio_cue_type = 'voice' WHERE id = 's1-ev2'",
         "name: No enum value with that name (value: gong)"},
        // Out of the range of what the value is read into: never narrowed into something else.
        {"UPDATE songs SET start_bpm = 1099511627776", "UPDATE songs SET start_bpm = 120",
         "songs.start_bpm must be an integer between -2147483648 and 2147483647."},
        {"UPDATE song_alternative_ending_events SET bar_index = -4294967296 WHERE id = 's1-ee1'",
         "UPDATE song_alternative_ending_events SET bar_index = 1 WHERE id = 's1-ee1'",
         "song_alternative_ending_events.bar_index must be an integer between -2147483648 and 2147483647."},
        {"UPDATE song_events SET audio_cue_volume_percent = 2147483648 WHERE id = 's1-ev2'",
         "UPDATE song_events SET audio_cue_volume_percent = 80 WHERE id = 's1-ev2'",
         "song_events.audio_cue_volume_percent must be an integer between -2147483648 and 2147483647."},
        {"UPDATE song_alternative_ending_beat_patterns SET accents_json = '[1]'",
         "UPDATE song_alternative_ending_beat_patterns SET accents_json = '[\"high\",\"mute\"]'",
         "Accent pattern item must be a string."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tamper);
        // The tampering runs as raw SQL through a job on the same database.
        await(database.run([sql = std::string(c.tamper)](DbSession& session) { session.execute(sql); }));
        EXPECT_EQ(awaitError(database.songDao().getSongById("s1")).toStdString(), c.message);
        EXPECT_EQ(awaitError(database.songDao().getAllSongs()).toStdString(), c.message);
        // A watch emits the failed load as an error and goes on.
        await(database.songDao().saveSong(sampleSong("s2", "Other", 5)));
        await(database.songDao().deleteSong("s2"));
        awaitIdle(database);
        ASSERT_FALSE(watcher.errors.empty());
        EXPECT_EQ(watcher.errors.back().toStdString(), c.message);
        // After the repair the song loads equal to the original, so the next case starts from
        // clean data.
        await(database.run([sql = std::string(c.repair)](DbSession& session) { session.execute(sql); }));
        EXPECT_EQ(await(database.songDao().getSongById("s1")), sampleSong("s1"));
    }
    // Eight failed loads in a row must not end the watch.
    EXPECT_FALSE(watcher.done);
}

TEST(DatabaseFaults, StoredIntegersOutOfRangeFailPresetSetlistAndBeatmapReads) {
    TempDir dir;
    AppDatabase database(testDatabaseOptions(dir.filePath("orvanta.sqlite")));
    await(database.songDao().saveSong(sampleSong("s1")));
    await(database.songDao().regenerateBeatmap("s1"));
    MetronomePreset preset;
    preset.id = "p1";
    preset.name = "Quick";
    preset.intervalSettings = IntervalSettings{std::chrono::seconds(30), true, 5, std::nullopt};
    await(database.presetDao().savePreset(preset));
    Setlist setlist;
    setlist.id = "l1";
    setlist.title = "Friday";
    setlist.createdAt = QDateTime::fromSecsSinceEpoch(1700000000);
    SetlistItem item;
    item.id = "i1";
    item.songId = "s1";
    item.songTitle = "Sample";
    item.transitionSteps = {SetlistTransitionStep{"st1", SetlistTransitionStepType::pauseTimer, 4, std::nullopt}};
    setlist.items = {item};
    await(database.setlistDao().saveSetlist(setlist));

    struct Case {
        const char* tamper;
        std::function<QString()> read;
        const char* message;
        const char* repair;
    };
    const std::vector<Case> cases{
        {"UPDATE metronome_presets SET bpm = 1099511627776", [&] { return awaitError(database.presetDao().getAllPresets()); },
         "metronome_presets.bpm must be an integer between -2147483648 and 2147483647.",
         "UPDATE metronome_presets SET bpm = 120"},
        {"UPDATE metronome_presets SET interval_milliseconds = 9223372036854775807",
         [&] { return awaitError(database.presetDao().getAllPresets()); },
         "metronome_presets.interval_milliseconds must be an integer between -9223372036854775 and 9223372036854775.",
         "UPDATE metronome_presets SET interval_milliseconds = 30000"},
        {"UPDATE setlist_transition_steps SET value = 4294967300",
         [&] { return awaitError(database.setlistDao().getSetlistById("l1")); },
         "setlist_transition_steps.value must be an integer between -2147483648 and 2147483647.",
         "UPDATE setlist_transition_steps SET value = 4"},
        {"UPDATE song_beatmap_entries SET bpm = 1099511627776 WHERE id = 's1:2'",
         [&] { return awaitError(database.songDao().getSongBeatmap("s1")); },
         "song_beatmap_entries.bpm must be an integer between -2147483648 and 2147483647.",
         "UPDATE song_beatmap_entries SET bpm = 120 WHERE id = 's1:2'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tamper);
        await(database.run([sql = std::string(c.tamper)](DbSession& session) { session.execute(sql); }));
        // Each read fails with the message naming the table and column.
        EXPECT_EQ(c.read().toStdString(), c.message);
        await(database.run([sql = std::string(c.repair)](DbSession& session) { session.execute(sql); }));
        // awaitError returns "<no error>" when the read succeeds, so this checks that the repair
        // restores reading.
        EXPECT_EQ(c.read(), "<no error>");  // reads again once repaired
    }
    await(database.close());
}

TEST(DatabaseFaults, FileLockedByAnotherProcessWaitsThenReportsDatabaseIsLocked) {
    SKIP_WITH_CHILD_PROCESS();
    TempDir dir;
    const QString path = dir.filePath("orvanta.sqlite");
    prepareSongFile(path);
    QProcess locker;
    locker.start(QStringLiteral(ORVANTA_DB_CRASH_HELPER), {"lock", path});
    // The test goes on only after the helper reports that it holds the write lock.
    ASSERT_TRUE(locker.waitForReadyRead(10000));
    ASSERT_EQ(locker.readLine().trimmed(), "locked");

    AppDatabase database(testDatabaseOptions(path));  // busy timeout 200 ms
    // Reads still succeed while the other process holds the write lock.
    EXPECT_EQ(await(database.songDao().getSongById("s1")), sampleSong("s1"));  // readers are not blocked
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(awaitError(database.songDao().saveSong(sampleSong("s1", "Changed"))), "database is locked");
    // The failed save must have waited roughly the busy timeout before giving up.
    EXPECT_GE(timer.elapsed(), 150);

    // Killing the helper frees the lock, and the same save then succeeds.
    locker.kill();
    locker.waitForFinished();
    await(database.songDao().saveSong(sampleSong("s1", "Changed")));
    EXPECT_EQ(await(database.songDao().getSongById("s1"))->title, "Changed");
    await(database.close());
}

TEST(DatabaseFaults, StaleBeatmapsOfAnUnwritableFileAreLoggedAndTheFileStillOpens) {
    TempDir dir;
    const QString path = dir.filePath("orvanta.sqlite");
    prepareSongFile(path);
    // One stored row is changed through a raw connection, so the stored beatmap no longer matches
    // the song.
    openRaw(path)->exec("UPDATE song_beatmap_entries SET bar_label = 'stale' WHERE id = 's1:2'");
    const QString pages = scalarText(path, "PRAGMA page_count");

    struct Case {
        const char* name;
        DatabaseOptions options;
        LogLevel level;
        const char* logged;
    };
    DatabaseOptions readOnly = testDatabaseOptions(path);
    readOnly.readOnly = true;
    DatabaseOptions full = testDatabaseOptions(path);
    // Not one page more: the rewrite needs a new page before it can free the old ones.
    full.connectionPragmas = {"PRAGMA max_page_count = " + pages.toStdString()};
    // The rebuild yields a longer beatmap of 400 bars, so storing it needs pages the limit
    // forbids.
    full.buildBeatmap = [](const Song& song) {
        Song longer = song;
        longer.endBar = 400;
        return SongPlaybackBeatmapBuilder().build(longer);
    };
    for (const auto& c : {Case{"read-only", readOnly, LogLevel::Warning,
                               "The database file is read-only: its stored beatmaps are not rebuilt at this open."},
                          Case{"disk full", full, LogLevel::Severe,
                               "Could not store the rebuilt beatmap of song s1; the refresh stops here."}}) {
        SCOPED_TRACE(c.name);
        CapturingLogSink logs;
        AppDatabase database(c.options);
        EXPECT_EQ(await(database.songDao().getAllSongs()), std::vector<Song>{sampleSong("s1")});
        // The stale row is still there: the rebuild was skipped or failed, yet listing and loading
        // work.
        EXPECT_EQ(await(database.songDao().getSongBeatmap("s1")).entries()[1].barLabel, "stale");
        EXPECT_TRUE(logs.contains(c.level, c.logged));
        await(database.close());
    }
}

TEST(DatabaseFaults, FirstListingAfterTheOpenSeesWhatAnotherConnectionWrote) {
    TempDir dir;
    const QString path = dir.filePath("orvanta.sqlite");
    prepareSongFile(path);
    AppDatabase database(testDatabaseOptions(path));
    // An empty job returns only after the open has finished its own reading.
    await(database.run([](DbSession&) {}));  // the open has run and read every song
    // Another connection renames the song after AppDatabase's open.
    openRaw(path)->exec("UPDATE songs SET title = 'Renamed elsewhere'");
    // The first listing after the open must show the other connection's change, not what the open
    // read.
    EXPECT_EQ(await(database.songDao().getAllSongs()).at(0).title, "Renamed elsewhere");
    await(database.close());
}
