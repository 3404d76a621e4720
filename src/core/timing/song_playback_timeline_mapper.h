#pragma once

#include "core/domain/song_beatmap.h"

#include <chrono>

namespace orvanta {

// Turns played bars of a beatmap into elapsed time. Stateless; trusts its input
// (a beatmap built from a validated song has positive tempos and beat units).
class SongPlaybackTimelineMapper {
public:
    // Time from the start of the beatmap to the start of played bar playbackBar (1-based);
    // 1 or less gives zero, past the end gives the total.
    std::chrono::microseconds calculateBeatmapElapsedAtPlaybackBar(const SongBeatmap& beatmap, long long playbackBar) const;
    std::chrono::microseconds calculateBeatmapDuration(const SongBeatmap& beatmap) const;
};

}  // namespace orvanta
