/*
 * Backs the backup library with the application database. readEverything loads all songs, setlists
 * and presets inside one database transaction. runInTransaction runs the caller's body against a
 * SessionWriter built on that transaction's session, so every removal and save the body makes goes
 * through the one session. Each save validates its record with the matching write validator before
 * storing it, so a validator error is thrown before the store is called for that record.
 */
#include "core/backup/sqlite_backup_library.h"

#include "core/db/app_database.h"
#include "core/db/app_schema.h"
#include "core/db/beatmap_store.h"
#include "core/db/preset_dao.h"
#include "core/db/setlist_dao.h"
#include "core/db/song_store.h"
#include "core/validation/preset_write_validator.h"
#include "core/validation/setlist_write_validator.h"
#include "core/validation/song_write_validator.h"

#include <QCoro/QCoroFuture>

namespace orvanta {

namespace {

// Holds only a reference to the session. runInTransaction creates it on the transaction callback's
// stack, so it never outlives that session.
class SessionWriter final : public BackupLibraryWriter {
public:
    explicit SessionWriter(DbSession& session) : session_(session) {}

    // The condition "1" matches every row, so each listed table is emptied. A table missing from
    // this list keeps its rows across a restore.
    void removeEverything() override {
        // Leaf tables first, so no cascade has to read what it deletes.
        for (const TableSpec* table : {&schema::setlistTransitionSteps(), &schema::setlistItems(), &schema::setlists(),
                                       &schema::songBeatmapEntries(), &schema::songAlternativeEndingBeatPatterns(),
                                       &schema::songAlternativeEndingEvents(),
                                       &schema::songAlternativeEndingTempoChanges(),
                                       &schema::songLoopAlternativeEndings(), &schema::songLoops(),
                                       &schema::songBarBeatPatterns(), &schema::songEvents(),
                                       &schema::songTempoChanges(), &schema::songs(), &schema::metronomePresets()})
            session_.deleteWhere(*table, "1");
    }

    // The validator runs first: a refused song throws before SongStore writes anything for it, and
    // that exception leaves the body uncaught.
    void saveSong(const Song& song) override {
        SongWriteValidator().validate(song);
        SongStore::saveSong(session_, song);
    }

    // The restorer calls this right after saveSong with the same id, inside the same session.
    void regenerateBeatmap(const QString& songId) override { BeatmapStore::regenerate(session_, songId); }

    // Follows the same validate-then-store order as saveSong, as savePreset does below.
    void saveSetlist(const Setlist& setlist) override {
        SetlistWriteValidator().validate(setlist);
        SetlistStore::saveSetlist(session_, setlist);
    }

    void savePreset(const MetronomePreset& preset) override {
        PresetWriteValidator().validate(preset);
        PresetStore::savePreset(session_, preset);
    }

private:
    DbSession& session_;
};

}  // namespace

// All three loads share one transaction's session. The filled contents are returned from the
// callback and handed on by the awaited task.
QCoro::Task<BackupContents> SqliteBackupLibrary::readEverything() {
    auto pending = database_.transaction([](DbSession& session) {
        BackupContents contents;
        contents.songs = SongStore::loadAllSongs(session);
        contents.setlists = SetlistStore::loadAllSetlists(session);
        contents.presets = PresetStore::loadAllPresets(session);
        return contents;
    });
    co_return co_await pending;
}

// The body is moved into the transaction callback and runs exactly once there, against a writer
// bound to that callback's session.
QCoro::Task<void> SqliteBackupLibrary::runInTransaction(std::function<void(BackupLibraryWriter&)> body) {
    auto pending = database_.transaction([body = std::move(body)](DbSession& session) {
        SessionWriter writer(session);
        body(writer);
    });
    co_await pending;
}

}  // namespace orvanta
