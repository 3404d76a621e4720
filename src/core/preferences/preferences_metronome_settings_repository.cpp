/*
 * Maps the practice metronome settings to and from keys of the shared JSON preferences store. load
 * starts from MetronomeScreenState::initial() and replaces each field that has a stored value,
 * passing numbers through the clamp helpers with this file's logger. A value of the wrong type or
 * a broken accent pattern throws out of load. save writes every field but the tap count, removes
 * the keys of absent optional values, then awaits the store's save so the call completes once the
 * file is written.
 */
#include "core/preferences/preferences_metronome_settings_repository.h"

#include "core/domain/enum_names.h"
#include "core/errors/orvanta_error.h"
#include "core/preferences/preference_keys.h"
#include "core/preferences/stored_setting_clamp.h"
#include "core/validation/validation_helpers.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace orvanta {

namespace {

namespace keys = preference_keys;
using H = ValidationHelpers;
using std::chrono::microseconds;
using std::chrono::milliseconds;

const Logger log("PreferencesMetronomeSettingsRepository");

// Interval training needs intervals of at least one second.
constexpr std::int64_t minIntervalMs = 1000;
// Dividing by 1000 lets any accepted millisecond count become microseconds (times 1000) without
// overflowing int64.
constexpr std::int64_t maxStoredMs = std::numeric_limits<std::int64_t>::max() / 1000;

template <NamedEnum E>
std::optional<E> storedEnum(JsonPreferencesStore& store, const QString& key) {
    const auto name = store.getString(key);
    if (!name) return std::nullopt;
    return enumFromName<E>(*name);
}

std::optional<microseconds> storedDuration(JsonPreferencesStore& store, const QString& key) {
    const auto ms = store.getInt64(key);
    if (!ms) return std::nullopt;
    // A value above the ceiling is an error, while smaller values are only brought into the
    // minIntervalMs..maxStoredMs range.
    if (*ms > maxStoredMs)
        throw FormatError(QStringLiteral("Preference \"%1\" is too large for a duration.").arg(key));
    // The maximum duration is read through this function too, so it shares the one-second lower
    // bound.
    return milliseconds(clampStoredSetting(log, key, *ms, minIntervalMs, maxStoredMs));
}

// An absent key yields the fallback; getInt already rejects values outside int's range.
int storedInt(JsonPreferencesStore& store, const QString& key, int fallback, int min, int max) {
    const auto value = store.getInt(key);
    if (!value) return fallback;
    return static_cast<int>(clampStoredSetting(log, key, *value, min, max));
}

}  // namespace

QString encodeStoredAccentPattern(const std::vector<AccentLevel>& accents) {
    auto array = nlohmann::json::array();
    // Each level is stored by its enum name, and the compact dump makes the whole list one string
    // value.
    for (const auto level : accents) array.push_back(enumName(level).toStdString());
    return QString::fromStdString(array.dump());
}

std::vector<AccentLevel> decodeStoredAccentPattern(const QString& text) {
    const std::string bytes = text.toStdString();
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& e) {
        throw FormatError(QStringLiteral("Preference \"%1\" is not valid JSON: %2")
                              .arg(keys::metronomeAccentPattern, QString::fromUtf8(e.what())));
    }
    const QString typeMessage =
        QStringLiteral("Preference \"%1\" must be a JSON array of strings.").arg(keys::metronomeAccentPattern);
    // An empty array is accepted and gives an empty pattern; a non-array or any non-string item
    // rejects the whole pattern.
    if (!parsed.is_array()) throw FormatError(typeMessage);
    std::vector<AccentLevel> accents;
    for (const auto& item : parsed) {
        if (!item.is_string()) throw FormatError(typeMessage);
        accents.push_back(enumFromName<AccentLevel>(QString::fromStdString(item.get<std::string>())));
    }
    return accents;
}

PreferencesMetronomeSettingsRepository::PreferencesMetronomeSettingsRepository(
    std::shared_ptr<JsonPreferencesStore> store)
    : store_(std::move(store)) {}

QCoro::Task<MetronomeScreenState> PreferencesMetronomeSettingsRepository::load() {
    JsonPreferencesStore& store = *store_;
    MetronomeScreenState state = MetronomeScreenState::initial();

    // Nothing in load catches, so a bad stored value fails the entire load instead of falling back
    // to the default.
    if (const auto accents = store.getString(keys::metronomeAccentPattern))
        state.accentPattern = decodeStoredAccentPattern(*accents);
    if (const auto subdivision = storedEnum<Subdivision>(store, keys::metronomeSubdivision))
        state.subdivision = *subdivision;
    if (const auto set = storedEnum<ClickSoundSet>(store, keys::metronomeClickSoundSet)) state.clickSoundSet = *set;

    // The interval alone decides whether interval mode is on; the other three keys follow it.
    if (const auto interval = storedDuration(store, keys::metronomeIntervalMs)) {
        IntervalSettings settings;
        settings.interval = *interval;
        settings.bpmStepEnabled = store.getBool(keys::metronomeIntervalBpmStepEnabled).value_or(false);
        // With interval mode on, a missing step flag loads as off and a missing step loads as 1.
        settings.bpmStep = store.getInt(keys::metronomeIntervalBpmStep).value_or(1);
        settings.maxDuration = storedDuration(store, keys::metronomeIntervalMaxDurationMs);
        state.intervalSettings = settings;
    }

    state.bpm = storedInt(store, keys::metronomeBpm, state.bpm, H::minBpm, H::maxBpm);
    state.beatsPerBar =
        storedInt(store, keys::metronomeBeatsPerBar, state.beatsPerBar, H::minBeatsPerBar, H::maxBeatsPerBar);
    // The beat unit has its own clamp helper instead of the min..max bounds used by storedInt.
    if (const auto unit = store.getInt(keys::metronomeBeatUnit))
        state.beatUnit = clampStoredBeatUnit(log, keys::metronomeBeatUnit, *unit);
    state.masterVolumePercent = storedInt(store, keys::metronomeMasterVolume, state.masterVolumePercent,
                                          H::minVolumePercent, H::maxVolumePercent);
    // An absent key gives std::nullopt, which means no applied preset.
    state.appliedPresetId = store.getString(keys::metronomeAppliedPresetId);
    state.tapTempoTapCount = 0;
    co_return state;
}

QCoro::Task<void> PreferencesMetronomeSettingsRepository::save(MetronomeScreenState state) {
    JsonPreferencesStore& store = *store_;
    store.setInt(keys::metronomeBpm, state.bpm);
    store.setInt(keys::metronomeBeatsPerBar, state.beatsPerBar);
    store.setInt(keys::metronomeBeatUnit, state.beatUnit);
    store.setString(keys::metronomeSubdivision, enumName(state.subdivision));
    store.setString(keys::metronomeClickSoundSet, enumName(state.clickSoundSet));
    store.setInt(keys::metronomeMasterVolume, state.masterVolumePercent);
    store.setString(keys::metronomeAccentPattern, encodeStoredAccentPattern(state.accentPattern));
    // A state without a preset removes the key, so no stale id survives the next load.
    if (state.appliedPresetId)
        store.setString(keys::metronomeAppliedPresetId, *state.appliedPresetId);
    else
        store.remove(keys::metronomeAppliedPresetId);
    if (const auto& interval = state.intervalSettings) {
        // duration_cast to milliseconds truncates any sub-millisecond part.
        store.setInt(keys::metronomeIntervalMs, std::chrono::duration_cast<milliseconds>(interval->interval).count());
        store.setBool(keys::metronomeIntervalBpmStepEnabled, interval->bpmStepEnabled);
        store.setInt(keys::metronomeIntervalBpmStep, interval->bpmStep);
        if (interval->maxDuration)
            store.setInt(keys::metronomeIntervalMaxDurationMs,
                         std::chrono::duration_cast<milliseconds>(*interval->maxDuration).count());
        else
            store.remove(keys::metronomeIntervalMaxDurationMs);
    } else {
        // All four interval keys are removed, so the next load sees interval mode off.
        store.remove(keys::metronomeIntervalMs);
        store.remove(keys::metronomeIntervalBpmStepEnabled);
        store.remove(keys::metronomeIntervalBpmStep);
        store.remove(keys::metronomeIntervalMaxDurationMs);
    }
    // The setters above change memory only; this await is what puts them on disk and passes on any
    // write error.
    co_await store.save();
}

}  // namespace orvanta
