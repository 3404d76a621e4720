#pragma once

#include "core/domain/song_beatmap.h"

namespace orvanta {

// The beatmap of a setlist's count-in step: barCount bars "-N".."-1" in the tempo, meter, subdivision
// and accents of the song's first song bar, then that bar once more as the landing bar, all without
// events or cues. ArgumentError "barCount": "must be at least 1" below 1; StateError "Beatmap has no
// song entries." for a song of count-in bars only.
SongBeatmap buildCountInBeatmap(int barCount, const SongBeatmap& songBeatmap);

}  // namespace orvanta
