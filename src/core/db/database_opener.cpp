#include "core/db/database_opener.h"

#include "core/db/app_schema.h"
#include "core/db/beatmap_store.h"
#include "core/db/db_session.h"
#include "core/db/db_transaction.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"

#include <set>

namespace orvanta {

namespace {

const Logger log("AppDatabase");

int storedVersion(DbSession& session) { return static_cast<int>(session.selectInteger("PRAGMA user_version")); }

void refuseNewerVersion(int version) {
    if (version > schema::schemaVersion)
        throw FormatError(QStringLiteral("Unsupported database schema version: %1 (this application reads up to %2).")
                              .arg(version)
                              .arg(schema::schemaVersion));
}

std::set<QString> columnNames(DbSession& session, const QString& table) {
    std::set<QString> names;
    for (const auto& row : session.select("SELECT name FROM pragma_table_info(?)", {table}))
        if (const auto* name = std::get_if<QString>(&row.values().front())) names.insert(*name);
    return names;
}

bool missingOwnerIndex(DbSession& session) {
    std::set<QString> present;
    for (const auto& row : session.select("SELECT name FROM sqlite_master WHERE type = 'index'"))
        if (const auto* name = std::get_if<QString>(&row.values().front())) present.insert(*name);
    for (const auto& name : schema::ownerIndexNames())
        if (!present.contains(name)) return true;
    return false;
}

void create(DbSession& session, const TableSpec& table) { session.execute(table.createStatement().toStdString()); }

void addColumnUnlessPresent(DbSession& session, const QString& table, const QString& column, const char* statement) {
    if (!columnNames(session, table).contains(column)) session.execute(statement);
}

void dropColumnIfPresent(DbSession& session, const QString& table, const QString& column) {
    if (columnNames(session, table).contains(column))
        session.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column).toStdString());
}

void upgrade(DbSession& session, int from) {
    if (from < 2) {
        addColumnUnlessPresent(session, QStringLiteral("metronome_presets"), QStringLiteral("click_sound_set"),
                               "ALTER TABLE metronome_presets ADD COLUMN click_sound_set TEXT NOT NULL DEFAULT 'tock'");
        addColumnUnlessPresent(
            session, QStringLiteral("metronome_presets"), QStringLiteral("master_volume_percent"),
            "ALTER TABLE metronome_presets ADD COLUMN master_volume_percent INTEGER NOT NULL DEFAULT 100");
    }
    if (from < 3) {
        create(session, schema::songLoopAlternativeEndings());
        create(session, schema::songAlternativeEndingTempoChanges());
        create(session, schema::songAlternativeEndingEvents());
        create(session, schema::songAlternativeEndingBeatPatterns());
        create(session, schema::songBeatmapEntries());
    }
    if (from < 4) {
        const QString cueBookmark = QStringLiteral("audio_cue_custom_file_bookmark_base64");
        dropColumnIfPresent(session, QStringLiteral("songs"), QStringLiteral("linked_audio_bookmark_base64"));
        dropColumnIfPresent(session, QStringLiteral("song_events"), cueBookmark);
        dropColumnIfPresent(session, QStringLiteral("song_alternative_ending_events"), cueBookmark);
        dropColumnIfPresent(session, QStringLiteral("setlist_transition_steps"), cueBookmark);
    }
}

// A switch that fails (a full disk cannot take the new header) leaves the file in its rollback
// journal, which works as well, only slower.
void switchToWriteAheadLog(DbSession& session) {
    const SqlValue wal(QStringLiteral("wal"));
    try {
        const auto mode = session.selectOne("PRAGMA journal_mode");
        if (mode && !mode->values().empty() && mode->values().front() == wal) return;
        const auto switched = session.selectOne("PRAGMA journal_mode = WAL");
        if (switched && !switched->values().empty() && switched->values().front() == wal) return;
        log.warning(QStringLiteral("The database stays in its rollback-journal mode."));
    } catch (const std::exception& error) {
        log.warning(QStringLiteral("The database stays in its rollback-journal mode."), error);
    }
}

}  // namespace

void DatabaseOpener::migrate(DbSession& session) {
    const int version = storedVersion(session);
    refuseNewerVersion(version);
    if (version == schema::schemaVersion && (session.isReadOnly() || !missingOwnerIndex(session))) return;

    DbTransaction transaction(session);
    // Read again under the write lock: another process may have upgraded the file meanwhile.
    const int from = storedVersion(session);
    refuseNewerVersion(from);
    if (from == 0) {
        for (const TableSpec* table : schema::allSchemaEntities()) create(session, *table);
    } else if (from < schema::schemaVersion) {
        upgrade(session, from);
    }
    for (const auto& statement : schema::ownerIndexStatements()) session.execute(statement.toStdString());
    if (from != schema::schemaVersion)
        session.execute("PRAGMA user_version = " + std::to_string(schema::schemaVersion));
    transaction.commit();
    if (from != schema::schemaVersion)
        log.info(from == 0 ? QStringLiteral("Created the database at schema version %1.").arg(schema::schemaVersion)
                           : QStringLiteral("Upgraded the database from schema version %1 to %2.")
                                 .arg(from)
                                 .arg(schema::schemaVersion));
}

void DatabaseOpener::open(DbSession& session) {
    migrate(session);
    // Write-ahead logging: a commit appends to the log and syncs once, readers never block the writer.
    // Switched only after the file has proved readable, and kept in the file from then on.
    if (!session.isReadOnly()) switchToWriteAheadLog(session);
    session.execute("PRAGMA foreign_keys = ON");
    if (session.selectInteger("PRAGMA foreign_keys") != 1)
        throw StateError(QStringLiteral("Foreign keys could not be switched on."));
    if (session.isReadOnly()) {
        // Nothing could be stored; the stored beatmaps are read as they are.
        log.warning(QStringLiteral("The database file is read-only: its stored beatmaps are not rebuilt at this open."));
        return;
    }
    // The stored beatmaps are a cache rebuilt at every open, so their commits need not wait for the disk:
    // a power cut can only lose rebuilt rows, which the next open writes again. Every other commit is
    // synced (the default).
    session.execute("PRAGMA synchronous = NORMAL");
    std::optional<std::vector<Song>> songs;
    try {
        songs = BeatmapStore::refreshAll(session);
    } catch (...) {
        session.execute("PRAGMA synchronous = FULL");
        throw;
    }
    session.execute("PRAGMA synchronous = FULL");
    // The songs just read start the song cache.
    if (songs) session.keepSongs(std::move(*songs));
}

}  // namespace orvanta
