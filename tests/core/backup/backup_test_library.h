#pragma once

#include "core/backup/format/backup_contents.h"
#include "core/backup/json_backup_exporter.h"
#include "core/backup/json_backup_restorer.h"
#include "core/backup/sqlite_backup_library.h"
#include "core/db/app_database.h"
#include "core/repositories/sqlite_preset_repository.h"
#include "core/repositories/sqlite_setlist_repository.h"
#include "core/repositories/sqlite_song_repository.h"

#include "support/temp_dir.h"

#include <QByteArray>
#include <QString>

namespace orvanta::testing {

// Makes the process's local time zone Central European (UTC+1, +2 in summer) for every later
// local-time conversion; no zone database needed.
void useCentralEuropeanTime();

// A small library that uses every field: a song with loops, an ending with its own items, events with
// every kind of cue, patterns with and without a pass, linked audio; a bare song with quotes and
// non-ASCII text; a setlist with every step type; presets with and without interval settings.
// Creation times are local wall-clock times, read in the zone set by useCentralEuropeanTime().
BackupContents fixedLibrary();

// The moment the golden export was taken: 2024-07-01T09:15:30.250Z.
QDateTime fixedExportTime();

// One database with its repositories, exporter and restorer.
struct BackupDatabase {
    explicit BackupDatabase(const QString& filePath);

    // Saves the records through the repositories, and every song's beatmap.
    void store(const BackupContents& contents);
    // Everything the repositories list, in their orders.
    BackupContents contents();
    // Every row of all 14 tables, one line per row, for showing nothing changed.
    QString dumpTables();

    QString filePath;
    AppDatabase database;
    SqliteSongRepository songs{database.songDao()};
    SqliteSetlistRepository setlists{database.setlistDao()};
    SqlitePresetRepository presets{database.presetDao()};
    SqliteBackupLibrary library{database};
    JsonBackupExporter exporter{library, [] { return fixedExportTime(); }};
    JsonBackupRestorer restorer{library};
};

}  // namespace orvanta::testing
