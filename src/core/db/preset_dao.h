#pragma once

#include "core/async/stream.h"
#include "core/domain/metronome_preset.h"

#include <QFuture>
#include <QString>

#include <vector>

namespace orvanta {

class AppDatabase;
class DbSession;

// Synchronous preset access over a session, for jobs. Presets are listed by name in SQLite's byte
// order (upper case before lower case), then by id.
class PresetStore {
public:
    static std::vector<MetronomePreset> loadAllPresets(DbSession& session);
    // One upsert: inserts the row, or updates every column of the row with the preset's id.
    static void savePreset(DbSession& session, const MetronomePreset& preset);
    // False when there was no such preset.
    static bool deletePreset(DbSession& session, const QString& presetId);
};

// The data-access object of metronome_presets; each operation is one job on the database worker.
class PresetDao {
public:
    explicit PresetDao(AppDatabase& database) : database_(database) {}

    QFuture<std::vector<MetronomePreset>> getAllPresets();
    // Emits when listened to and after every write to metronome_presets.
    Stream<std::vector<MetronomePreset>> watchAllPresets();
    QFuture<void> savePreset(MetronomePreset preset);
    // Also completes when there was no such preset (and then notifies nobody).
    QFuture<void> deletePreset(QString id);

private:
    AppDatabase& database_;
};

}  // namespace orvanta
