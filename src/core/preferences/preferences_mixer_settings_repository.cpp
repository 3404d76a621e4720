/*
 * Reads and writes the four mixer volumes in the shared JSON preferences store. load starts from a
 * default AudioMixerState and replaces each volume only when its key holds an integer, clamped
 * into the allowed percent range. save sets all four keys and then awaits the store's save.
 */
#include "core/preferences/preferences_mixer_settings_repository.h"

#include "core/preferences/preference_keys.h"
#include "core/preferences/stored_setting_clamp.h"
#include "core/validation/validation_helpers.h"

namespace orvanta {

namespace {

namespace keys = preference_keys;

const Logger log("PreferencesMixerSettingsRepository");

// A missing key returns the fallback. A stored value above maxVolumePercent comes back as that
// maximum, with a warning that names the key.
int storedVolume(JsonPreferencesStore& store, const QString& key, int fallback) {
    const auto value = store.getInt(key);
    if (!value) return fallback;
    return static_cast<int>(clampStoredSetting(log, key, *value, ValidationHelpers::minVolumePercent,
                                               ValidationHelpers::maxVolumePercent));
}

}  // namespace

PreferencesMixerSettingsRepository::PreferencesMixerSettingsRepository(std::shared_ptr<JsonPreferencesStore> store)
    : store_(std::move(store)) {}

// Each field's own default is passed as the fallback, so an absent key leaves that volume at its
// default rather than zero.
QCoro::Task<AudioMixerState> PreferencesMixerSettingsRepository::load() {
    JsonPreferencesStore& store = *store_;
    AudioMixerState state;
    state.metronomeVolumePercent = storedVolume(store, keys::mixerMetronomeVolume, state.metronomeVolumePercent);
    state.songVolumePercent = storedVolume(store, keys::mixerSongVolume, state.songVolumePercent);
    state.cueVolumePercent = storedVolume(store, keys::mixerCueVolume, state.cueVolumePercent);
    state.transitionVolumePercent = storedVolume(store, keys::mixerTransitionVolume, state.transitionVolumePercent);
    co_return state;
}

QCoro::Task<void> PreferencesMixerSettingsRepository::save(AudioMixerState state) {
    JsonPreferencesStore& store = *store_;
    store.setInt(keys::mixerMetronomeVolume, state.metronomeVolumePercent);
    store.setInt(keys::mixerSongVolume, state.songVolumePercent);
    store.setInt(keys::mixerCueVolume, state.cueVolumePercent);
    store.setInt(keys::mixerTransitionVolume, state.transitionVolumePercent);
    // Awaited, so the caller's task completes only after the store's save does.
    co_await store.save();
}

}  // namespace orvanta
