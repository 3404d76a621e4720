/*
 * Holds the key names under which the metronome and mixer settings live in the shared preferences
 * object; renaming a string leaves values saved under the old name unread.
 */
#pragma once

#include <QString>

namespace orvanta::preference_keys {

inline const QString metronomeBpm = QStringLiteral("metronome_bpm");
inline const QString metronomeBeatsPerBar = QStringLiteral("metronome_beats_per_bar");
inline const QString metronomeBeatUnit = QStringLiteral("metronome_beat_unit");
inline const QString metronomeSubdivision = QStringLiteral("metronome_subdivision");
inline const QString metronomeClickSoundSet = QStringLiteral("metronome_click_sound_set");
inline const QString metronomeMasterVolume = QStringLiteral("metronome_master_volume");
// Its value is a string holding a JSON array of accent names, not a JSON array.
inline const QString metronomeAccentPattern = QStringLiteral("metronome_accent_pattern");
// Removed when no preset is applied, so an absent key loads as no preset.
inline const QString metronomeAppliedPresetId = QStringLiteral("metronome_applied_preset_id");
// Integer milliseconds; when present, interval mode loads as on and the three keys below are read
// with it.
inline const QString metronomeIntervalMs = QStringLiteral("metronome_interval_ms");
inline const QString metronomeIntervalBpmStepEnabled = QStringLiteral("metronome_interval_bpm_step_enabled");
inline const QString metronomeIntervalBpmStep = QStringLiteral("metronome_interval_bpm_step");
// Removed when interval training has no maximum duration.
inline const QString metronomeIntervalMaxDurationMs = QStringLiteral("metronome_interval_max_duration_ms");

inline const QString mixerMetronomeVolume = QStringLiteral("mixer_metronome_volume");
inline const QString mixerSongVolume = QStringLiteral("mixer_song_volume");
inline const QString mixerCueVolume = QStringLiteral("mixer_cue_volume");
inline const QString mixerTransitionVolume = QStringLiteral("mixer_transition_volume");

}  // namespace orvanta::preference_keys
