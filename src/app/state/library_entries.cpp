/*
 * Builds the storage layer: the SQLite application database with a close step on teardown, and the
 * song, setlist and preset repositories over its DAOs. It also builds one JSON preferences store
 * shared by the metronome and mixer settings repositories, and the backup library with its
 * exporter and restorer. The repositories and the backup library take the database entry, so
 * reading any of them builds the database first.
 */
#include "app/state/library_entries.h"

#include "app/registry/registry.h"
#include "core/backup/sqlite_backup_library.h"
#include "core/db/database_options.h"
#include "core/preferences/preferences_metronome_settings_repository.h"
#include "core/preferences/preferences_mixer_settings_repository.h"
#include "core/repositories/sqlite_preset_repository.h"
#include "core/repositories/sqlite_setlist_repository.h"
#include "core/repositories/sqlite_song_repository.h"

#include <QDateTime>

namespace orvanta {

const Provider<AppDatabase> appDatabaseProvider{
    QStringLiteral("appDatabaseProvider"),
    [](Registry&) { return std::make_shared<AppDatabase>(DatabaseOptions::applicationDefault()); },
    // Queued jobs still finish; the worker ends with the database object.
    [](AppDatabase& database) { database.close(); }};

const Provider<SongRepository> songRepositoryProvider{
    QStringLiteral("songRepositoryProvider"), [](Registry& registry) {
        // Each repository receives only its own DAO from the shared database.
        return std::make_shared<SqliteSongRepository>(registry.read(appDatabaseProvider).songDao());
    }};

const Provider<SetlistRepository> setlistRepositoryProvider{
    QStringLiteral("setlistRepositoryProvider"), [](Registry& registry) {
        return std::make_shared<SqliteSetlistRepository>(registry.read(appDatabaseProvider).setlistDao());
    }};

const Provider<PresetRepository> presetRepositoryProvider{
    QStringLiteral("presetRepositoryProvider"), [](Registry& registry) {
        return std::make_shared<SqlitePresetRepository>(registry.read(appDatabaseProvider).presetDao());
    }};

const Provider<JsonPreferencesStore> preferencesStoreProvider{
    QStringLiteral("preferencesStoreProvider"),
    [](Registry&) { return std::make_shared<JsonPreferencesStore>(JsonPreferencesStore::defaultFolder()); }};

const Provider<MetronomeSettingsRepository> metronomeSettingsRepositoryProvider{
    QStringLiteral("metronomeSettingsRepositoryProvider"), [](Registry& registry) {
        // Both settings repositories take preferencesStoreProvider's store, so their writes go
        // through one writer to the one file.
        return std::make_shared<PreferencesMetronomeSettingsRepository>(registry.get(preferencesStoreProvider));
    }};

const Provider<MixerSettingsRepository> mixerSettingsRepositoryProvider{
    QStringLiteral("mixerSettingsRepositoryProvider"), [](Registry& registry) {
        return std::make_shared<PreferencesMixerSettingsRepository>(registry.get(preferencesStoreProvider));
    }};

const Provider<BackupLibrary> backupLibraryProvider{
    QStringLiteral("backupLibraryProvider"),
    [](Registry& registry) { return std::make_shared<SqliteBackupLibrary>(registry.read(appDatabaseProvider)); }};

const Provider<JsonBackupExporter> backupExporterProvider{
    QStringLiteral("backupExporterProvider"), [](Registry& registry) {
        // The clock is passed as a function and read when an export runs, so each export carries
        // its own time, not the time of construction.
        return std::make_shared<JsonBackupExporter>(registry.read(backupLibraryProvider),
                                                    [] { return QDateTime::currentDateTime(); });
    }};

const Provider<JsonBackupRestorer> backupRestorerProvider{
    QStringLiteral("backupRestorerProvider"),
    [](Registry& registry) { return std::make_shared<JsonBackupRestorer>(registry.read(backupLibraryProvider)); }};

}  // namespace orvanta
