/*
 * Maps metronome presets to and from metronome_presets rows and runs their reads and writes on a
 * session. rowOf and presetOf convert in each direction, with accents held as a JSON column and
 * interval settings spread across nullable columns. PresetStore does the synchronous work inside a
 * job. PresetDao wraps each store call as one job on the database, and the watched list re-runs
 * loadAllPresets after writes to that table.
 */
#include "core/db/preset_dao.h"

#include "core/db/app_database.h"
#include "core/db/app_schema.h"
#include "core/db/db_session.h"
#include "core/db/json_columns.h"
#include "core/db/table_rows.h"

#include <chrono>

namespace orvanta {

namespace {

using std::chrono::milliseconds;

// Without a stored step the preset steps by 5 BPM.
constexpr int defaultBpmStep = 5;

// duration_cast truncates toward zero, so 1500900 µs is stored as 1500 ms.
std::int64_t wholeMilliseconds(std::chrono::microseconds duration) {
    return std::chrono::duration_cast<milliseconds>(duration).count();
}

std::optional<IntervalSettings> intervalSettingsOf(const MetronomePresetRow& row) {
    // The interval length column decides whether a preset has interval settings at all; when it is
    // null, the other interval columns are ignored.
    if (!row.intervalMilliseconds) return std::nullopt;
    IntervalSettings settings;
    settings.interval = *millisecondsField(row, &MetronomePresetRow::intervalMilliseconds);
    // A null flag reads as disabled.
    settings.bpmStepEnabled = row.intervalBpmStepEnabled.value_or(false);
    settings.bpmStep = intField(row, &MetronomePresetRow::intervalBpmStep).value_or(defaultBpmStep);
    settings.maxDuration = millisecondsField(row, &MetronomePresetRow::intervalMaxDurationMilliseconds);
    return settings;
}

MetronomePreset presetOf(const MetronomePresetRow& row) {
    MetronomePreset preset;
    preset.id = row.id;
    preset.name = row.name;
    preset.bpm = intField(row, &MetronomePresetRow::bpm);
    preset.beatsPerBar = intField(row, &MetronomePresetRow::beatsPerBar);
    preset.beatUnit = intField(row, &MetronomePresetRow::beatUnit);
    // Stored enum names are turned back into values here, as are the accents, so a row holding an
    // unknown name or bad JSON fails the whole load rather than being skipped.
    preset.subdivision = enumFromName<Subdivision>(row.subdivision);
    preset.clickSoundSet = enumFromName<ClickSoundSet>(row.clickSoundSet);
    preset.masterVolumePercent = intField(row, &MetronomePresetRow::masterVolumePercent);
    preset.accentPattern = json_columns::decodeAccentLevels(row.accentPatternJson);
    preset.intervalSettings = intervalSettingsOf(row);
    return preset;
}

MetronomePresetRow rowOf(const MetronomePreset& preset) {
    MetronomePresetRow row;
    row.id = preset.id;
    row.name = preset.name;
    row.bpm = preset.bpm;
    row.beatsPerBar = preset.beatsPerBar;
    row.beatUnit = preset.beatUnit;
    row.subdivision = enumName(preset.subdivision);
    row.clickSoundSet = enumName(preset.clickSoundSet);
    row.masterVolumePercent = preset.masterVolumePercent;
    row.accentPatternJson = json_columns::encodeAccentLevels(preset.accentPattern);
    // Without interval settings the interval columns are left unset, which presetOf reads back as
    // no settings.
    if (const auto& interval = preset.intervalSettings) {
        row.intervalMilliseconds = wholeMilliseconds(interval->interval);
        row.intervalBpmStepEnabled = interval->bpmStepEnabled;
        row.intervalBpmStep = interval->bpmStep;
        if (interval->maxDuration) row.intervalMaxDurationMilliseconds = wholeMilliseconds(*interval->maxDuration);
    }
    return row;
}

}  // namespace

std::vector<MetronomePreset> PresetStore::loadAllPresets(DbSession& session) {
    // SQLite compares text byte by byte (BINARY), so "A" < "a" < "b".
    const auto rows = session.select("SELECT * FROM \"metronome_presets\" ORDER BY \"name\" ASC, \"id\" ASC");
    std::vector<MetronomePreset> presets;
    presets.reserve(rows.size());
    for (const auto& raw : rows) presets.push_back(presetOf(readRow<MetronomePresetRow>(raw)));
    return presets;
}

void PresetStore::savePreset(DbSession& session, const MetronomePreset& preset) {
    session.upsert(MetronomePresetsCompanion::insert(rowOf(preset)));
}

bool PresetStore::deletePreset(DbSession& session, const QString& presetId) {
    // The id is bound rather than placed in the SQL text; when no row is removed the count is 0,
    // so the result is false.
    return session.deleteWhere(schema::metronomePresets(), "\"id\" = ?", {presetId}) > 0;
}

QFuture<std::vector<MetronomePreset>> PresetDao::getAllPresets() {
    return database_.run([](DbSession& session) { return PresetStore::loadAllPresets(session); });
}

Stream<std::vector<MetronomePreset>> PresetDao::watchAllPresets() {
    return database_.watch<std::vector<MetronomePreset>>(
        {QStringLiteral("metronome_presets")}, [](DbSession& session) { return PresetStore::loadAllPresets(session); });
}

QFuture<void> PresetDao::savePreset(MetronomePreset preset) {
    // The preset is moved into the job so that it outlives the caller's copy.
    return database_.run([preset = std::move(preset)](DbSession& session) { PresetStore::savePreset(session, preset); });
}

QFuture<void> PresetDao::deletePreset(QString id) {
    // The found/not-found result is discarded, so the future completes the same way either way.
    return database_.run([id](DbSession& session) { PresetStore::deletePreset(session, id); });
}

}  // namespace orvanta
