/*
 * Checks that the restorer refuses malformed backups with their exact error and leaves every table
 * as it was, that it reads files lacking optional fields, and that a fault inside the restore
 * transaction rolls everything back without watchers seeing it. Malformed input is made by
 * encoding fixedLibrary() with BackupJsonEncoder, parsing it into ordered JSON, changing one value
 * and dumping it again, or by giving raw bytes. FaultyLibrary wraps the real library so that its
 * writer throws after a chosen number of saves, inside the real transaction.
 */
#include "backup_test_library.h"

#include "core/backup/format/backup_json_encoder.h"
#include "core/db/db_test_support.h"
#include "core/errors/orvanta_error.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

using Json = nlohmann::ordered_json;

// Encodes directly with no database; ordered_json keeps the encoder's key order, so an unedited
// dump still looks like a real export.
Json fixedBackup() {
    const QByteArray text = BackupJsonEncoder::encode(fixedLibrary(), fixedExportTime());
    return Json::parse(text.toStdString());
}

QByteArray bytesOf(const Json& json) {
    // Two-space indentation, as in the exporter's own output.
    const std::string text = json.dump(2);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Returns a marker rather than an empty string when the restore succeeds, so an unexpected success
// shows plainly in the mismatch; only OrvantaError is caught.
QString restoreError(BackupDatabase& db, const QByteArray& bytes) {
    try {
        awaitTask(db.restorer.restoreJson(bytes));
    } catch (const OrvantaError& error) {
        return error.text();
    }
    return QStringLiteral("<restored>");
}

struct MalformedCase {
    const char* what;
    std::function<QByteArray()> bytes;
    // Matching by prefix serves messages whose tail comes from the JSON parser.
    const char* error;  // the whole text, or its start when it ends with "..."
};

// The change is captured by value and the backup is built only when the case runs, so each case
// starts from an untouched copy.
MalformedCase edit(const char* what, std::function<void(Json&)> change, const char* error) {
    return {what,
            [change] {
                Json json = fixedBackup();
                change(json);
                return bytesOf(json);
            },
            error};
}

MalformedCase raw(const char* what, QByteArray bytes, const char* error) {
    return {what, [bytes] { return bytes; }, error};
}

// Each case changes one thing; the "presets missing" case fails only after songs and setlists have
// parsed, so nothing may be written while later parts are still unread. The 2^63 case is stored as
// an unsigned JSON number, past the 64-bit signed range.
std::vector<MalformedCase> malformedCases() {
    return {
        raw("not JSON", "{\"schemaVersion\": 1,", "Backup is not valid JSON: ..."),
        raw("an array root", "[]", "Backup root must be a JSON object."),
        raw("an empty object", "{}", "schemaVersion must be an integer."),
        edit("schema version 2", [](Json& j) { j["schemaVersion"] = 2; }, "Unsupported backup schema version: 2."),
        edit("schema version as text", [](Json& j) { j["schemaVersion"] = "1"; }, "schemaVersion must be an integer."),
        edit("schema version 1.0", [](Json& j) { j["schemaVersion"] = 1.0; }, "schemaVersion must be an integer."),
        edit("songs missing", [](Json& j) { j.erase("songs"); }, "songs must be a JSON array."),
        edit("a song that is not an object", [](Json& j) { j["songs"][1] = "song"; }, "songs must contain JSON objects."),
        edit("a numeric title", [](Json& j) { j["songs"][0]["title"] = 7; }, "title must be a string."),
        edit("an unreadable creation time", [](Json& j) { j["songs"][0]["createdAt"] = "yesterday"; },
             "createdAt must be an ISO-8601 date and time."),
        edit("120.0 for an integer", [](Json& j) { j["songs"][0]["startBpm"] = 120.0; }, "startBpm must be an integer."),
        edit("2^40 for an integer", [](Json& j) { j["songs"][0]["startBpm"] = 1LL << 40; },
             "startBpm must be an integer between -2147483648 and 2147483647."),
        edit("2^63 for an integer", [](Json& j) { j["songs"][0]["startBpm"] = 1ULL << 63; },
             "startBpm must be an integer between -2147483648 and 2147483647."),
        edit("a tempo change without its tempo", [](Json& j) { j["songs"][0]["tempoChanges"][0].erase("bpm"); },
             "bpm must be an integer."),
        edit("endings that are not a list", [](Json& j) { j["songs"][0]["loops"][0]["alternativeEndings"] = "x"; },
             "alternativeEndings must be a JSON array."),
        edit("an ending's pattern with a text pass",
             [](Json& j) { j["songs"][0]["loops"][0]["alternativeEndings"][0]["beatPatterns"][0]["repeatPass"] = "2"; },
             "repeatPass must be an integer."),
        edit("a cue that is text", [](Json& j) { j["songs"][0]["songEvents"][0]["audioCue"] = "loud"; },
             "audioCue must be a JSON object."),
        edit("an unknown cue type", [](Json& j) { j["songs"][0]["songEvents"][1]["audioCue"]["type"] = "bell"; },
             "type: No enum value with that name (value: bell)"),
        edit("an unknown accent", [](Json& j) { j["songs"][0]["beatPatterns"][0]["accents"][0] = "loud"; },
             "accents: No enum value with that name (value: loud)"),
        edit("a numeric accent", [](Json& j) { j["songs"][0]["beatPatterns"][0]["accents"][0] = 1; },
             "accents must contain strings."),
        edit("a text flag", [](Json& j) { j["songs"][0]["linkedAudio"]["playInLiveMode"] = "yes"; },
             "playInLiveMode must be a boolean."),
        edit("an unknown step type", [](Json& j) { j["setlists"][0]["items"][0]["transitionSteps"][0]["type"] = "wait"; },
             "type: No enum value with that name (value: wait)"),
        edit("an unknown subdivision", [](Json& j) { j["presets"][0]["subdivision"] = "nine"; },
             "subdivision: No enum value with that name (value: nine)"),
        edit("presets missing after songs and setlists", [](Json& j) { j.erase("presets"); },
             "presets must be a JSON array."),
        edit("a song the validator refuses", [](Json& j) { j["songs"][0]["startBpm"] = 500; },
             "Song.startBpm: Song.startBpm must be between 20 and 320. (value: 500)"),
        edit("a setlist the validator refuses",
             [](Json& j) { j["setlists"][0]["items"][0]["transitionSteps"][0]["value"] = 0; },
             "SetlistTransitionStep.value: count-in bars must be at least 1. (value: 0)"),
        edit("a duplicate song id", [](Json& j) { j["songs"][1]["id"] = j["songs"][0]["id"]; },
             "Duplicate song id in backup: 5b0e7f4a-0000-4000-8000-000000000001."),
        edit("a duplicate child id across two songs",
             [](Json& j) { j["songs"][1]["tempoChanges"] = Json::array({j["songs"][0]["tempoChanges"][0]}); },
             "Duplicate tempo change id in backup: tc-1."),
        {"invalid UTF-8",
         [] {
             // The bad bytes are put into the dumped text, because nlohmann's dump throws on a
             // string that is not valid UTF-8.
             QByteArray bytes = bytesOf(fixedBackup());
             bytes.replace("Encore", "Enc\xff\xfeore");
             return bytes;
         },
         "Backup is not valid UTF-8 text."},
        edit("a song over the played-bar limit", [](Json& j) { j["songs"][1]["endBar"] = 10001; },
             "Song: must not exceed 10000 played bars (value: 10001)"),
    };
}

TEST(JsonBackupRestorer, RefusesMalformedBackupsWithTheirErrorAndChangesNothing) {
    TempDir dir;
    BackupDatabase db(dir.filePath("orvanta.sqlite"));
    BackupContents existing = fixedLibrary();
    // Renaming a song makes the stored library differ from the backup, so a restore that got
    // partway would show in the dump.
    existing.songs[0].title = QStringLiteral("Kept");
    db.store(existing);
    const QString before = db.dumpTables();
    // Guards that the dump includes the beatmap table, so the comparison covers derived rows as
    // well as records.
    ASSERT_TRUE(before.contains(QStringLiteral("song_beatmap_entries")));

    for (const auto& c : malformedCases()) {
        SCOPED_TRACE(c.what);
        const QString error = restoreError(db, c.bytes());
        QString expected = QString::fromUtf8(c.error);
        if (expected.endsWith(QStringLiteral("...")))
            EXPECT_TRUE(error.startsWith(expected.chopped(3))) << error.toStdString();
        else
            EXPECT_EQ(error, expected);
        // Compared after every case, so one case's partial write cannot hide behind a later one.
        EXPECT_EQ(db.dumpTables(), before);
    }
}

TEST(JsonBackupRestorer, ReadsOlderFilesWithoutEndingsClickKitOrVolume) {
    TempDir dir;
    BackupDatabase db(dir.filePath("orvanta.sqlite"));
    Json json = fixedBackup();
    // Each edit stands for an older file: no endings list, no click sound set, a null volume, and
    // an unknown top-level key that must be ignored.
    json["songs"][0]["loops"][0].erase("alternativeEndings");
    json["presets"][1].erase("clickSoundSet");
    json["presets"][1]["masterVolumePercent"] = nullptr;
    json["unknownKey"] = {{"ignored", true}};
    awaitTask(db.restorer.restoreJson(bytesOf(json)));

    const BackupContents restored = db.contents();
    EXPECT_TRUE(restored.songs[0].loops[0].alternativeEndings.empty());
    // The expected values are what the restore fills in when those fields are missing or null.
    EXPECT_EQ(restored.presets[1].clickSoundSet, ClickSoundSet::tock);
    EXPECT_EQ(restored.presets[1].masterVolumePercent, 100);
}

// Passes every write on, and fails the one after the first `allowed` saves.
class FaultyWriter final : public BackupLibraryWriter {
public:
    // allowed_ counts the saves still permitted; removeEverything and regenerateBeatmap pass
    // through uncounted.
    FaultyWriter(BackupLibraryWriter& inner, int allowed) : inner_(inner), allowed_(allowed) {}
    void removeEverything() override { inner_.removeEverything(); }
    void saveSong(const Song& song) override {
        count();
        inner_.saveSong(song);
    }
    void regenerateBeatmap(const QString& id) override { inner_.regenerateBeatmap(id); }
    void saveSetlist(const Setlist& setlist) override {
        count();
        inner_.saveSetlist(setlist);
    }
    void savePreset(const MetronomePreset& preset) override {
        count();
        inner_.savePreset(preset);
    }

private:
    void count() {
        // Post-decrement compares the old value, so with allowed 2 the first two saves pass and
        // the third throws before it reaches the inner writer.
        if (allowed_-- == 0) throw IoError(QStringLiteral("Injected fault."));
    }
    BackupLibraryWriter& inner_;
    int allowed_;
};

class FaultyLibrary final : public BackupLibrary {
public:
    FaultyLibrary(BackupLibrary& inner, int allowed) : inner_(inner), allowed_(allowed) {}
    QCoro::Task<BackupContents> readEverything() override { return inner_.readEverything(); }
    // Each transaction gets a fresh FaultyWriter with the full count captured by value, so
    // repeated restores on one FaultyLibrary fail at the same save.
    QCoro::Task<void> runInTransaction(std::function<void(BackupLibraryWriter&)> body) override {
        return inner_.runInTransaction([body, allowed = allowed_](BackupLibraryWriter& writer) {
            FaultyWriter faulty(writer, allowed);
            // The body runs inside the inner transaction, so the thrown IoError leaves through it
            // and the transaction must roll back.
            body(faulty);
        });
    }

private:
    BackupLibrary& inner_;
    int allowed_;
};

TEST(JsonBackupRestorer, AFaultInsideTheTransactionRollsEverythingBackUnseenByWatchers) {
    TempDir dir;
    BackupDatabase db(dir.filePath("orvanta.sqlite"));
    db.store(fixedLibrary());
    const QString before = db.dumpTables();
    const std::vector<Song> songsBefore = db.contents().songs;

    StreamRecorder<std::vector<Song>> watch;
    watch.listen(db.songs.watchAllSongs());
    // Waits until the watcher has its first value, so that value comes from before any restore.
    awaitIdle(db.database);

    BackupContents other = fixedLibrary();
    other.songs[0].title = QStringLiteral("Changed");
    // A copied song with a new id gives the backup a third song, so it needs more saves than the
    // stored library and differs from it.
    other.songs.push_back(other.songs[1]);
    other.songs.back().id = QStringLiteral("third-song");
    const QByteArray backup = BackupJsonEncoder::encode(other, fixedExportTime());
    // Faults on the first, third and fifth counted save, so the rollback is tested with nothing
    // written yet and with several records already saved.
    for (int allowed : {0, 2, 4}) {
        SCOPED_TRACE(allowed);
        FaultyLibrary faulty(db.library, allowed);
        JsonBackupRestorer restorer(faulty);
        try {
            awaitTask(restorer.restoreJson(backup));
            ADD_FAILURE() << "the restore succeeded";
        } catch (const IoError& error) {
            EXPECT_EQ(error.text(), QStringLiteral("Injected fault."));
        }
        EXPECT_EQ(db.dumpTables(), before);
    }
    // Every value the watcher got must equal the songs before, so a rolled-back transaction never
    // reached the watcher.
    for (const auto& songs : watch.values) EXPECT_EQ(songs, songsBefore);
    EXPECT_TRUE(watch.errors.empty());
}

}  // namespace
