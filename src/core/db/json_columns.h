#pragma once

#include "core/domain/accent_level.h"
#include "core/domain/audio_cue.h"
#include "core/domain/song_beatmap_audio_cue_trigger.h"
#include "core/domain/song_beatmap_event.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

// The JSON texts kept in columns: accent lists, a played bar's events and cue triggers with their audio
// cues. Written compactly with keys in a fixed order; read strictly, failing at the first fault with a
// FormatError (or the ArgumentError of an unknown enum name).
namespace orvanta::json_columns {

QString encodeAccentLevels(const std::vector<AccentLevel>& accents);
std::vector<AccentLevel> decodeAccentLevels(const QString& text);

QString encodeBeatmapEvents(const std::vector<SongBeatmapEvent>& events);
std::vector<SongBeatmapEvent> decodeBeatmapEvents(const QString& text);

QString encodeAudioCueTriggers(const std::vector<SongBeatmapAudioCueTrigger>& triggers);
std::vector<SongBeatmapAudioCueTrigger> decodeAudioCueTriggers(const QString& text);

nlohmann::ordered_json encodeAudioCue(const AudioCue& cue);
AudioCue decodeAudioCue(const nlohmann::ordered_json& map);

}  // namespace orvanta::json_columns
