#pragma once

#include "app/registry/provider.h"
#include "core/backup/backup_library.h"
#include "core/backup/json_backup_exporter.h"
#include "core/backup/json_backup_restorer.h"
#include "core/db/app_database.h"
#include "core/preferences/json_preferences_store.h"
#include "core/preferences/metronome_settings_repository.h"
#include "core/preferences/mixer_settings_repository.h"
#include "core/repositories/preset_repository.h"
#include "core/repositories/setlist_repository.h"
#include "core/repositories/song_repository.h"

namespace orvanta {

// "orvanta.sqlite" in the application-support folder, opened on the worker at its first job;
// closed when the registry is torn down.
extern const Provider<AppDatabase> appDatabaseProvider;
extern const Provider<SongRepository> songRepositoryProvider;
extern const Provider<SetlistRepository> setlistRepositoryProvider;
extern const Provider<PresetRepository> presetRepositoryProvider;

// The one preferences file, shared by both settings repositories (one file, one writer).
extern const Provider<JsonPreferencesStore> preferencesStoreProvider;
extern const Provider<MetronomeSettingsRepository> metronomeSettingsRepositoryProvider;
extern const Provider<MixerSettingsRepository> mixerSettingsRepositoryProvider;

// The backup's door to the database; its runInTransaction is the restore's transaction runner.
extern const Provider<BackupLibrary> backupLibraryProvider;
extern const Provider<JsonBackupExporter> backupExporterProvider;
extern const Provider<JsonBackupRestorer> backupRestorerProvider;

}  // namespace orvanta
