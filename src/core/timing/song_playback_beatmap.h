#pragma once

#include "core/domain/song.h"
#include "core/domain/song_beatmap.h"

#include <cstdint>

namespace orvanta {

// Turns a song into its beatmap: one entry per bar in play order (count-in, every loop pass with its
// alternative endings, the remaining bars) with the tempo, meter, subdivision, accents, events and cue
// triggers of that bar. Stateless; build is a pure function of the song.
class SongPlaybackBeatmapBuilder {
public:
    // The most played bars a beatmap may have. The song write validator refuses larger songs on save.
    static constexpr int maxPlayedBars = 10000;

    // Played bars the song would give: count-in bars + notation bars with every loop pass + every
    // alternative ending played. 64-bit and saturating at INT64_MAX, so any song, however malformed,
    // is counted without overflow; allocates nothing for songs with up to 64 loops and 64 endings a loop.
    static std::int64_t countPlayedBars(const Song& song);

    // Raises ArgumentError ("song"; "Beatmap would have <n> played bars; the limit is 10000."; n) when
    // countPlayedBars exceeds maxPlayedBars, before building anything. Any other song gives a beatmap,
    // also when it breaks the write validator's rules.
    SongBeatmap build(const Song& song) const;
};

}  // namespace orvanta
