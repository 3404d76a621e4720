#pragma once

#include "core/domain/song_beatmap.h"
#include "features/live/live_event.h"

#include <vector>

namespace orvanta {

// The live events of one beatmap, made once when a song starts, so that a bar change only looks them
// up: the current events of playback bar b are those of the nearest bar at or before b that has any
// (bars clamped to 1..size), the next ones those of the first bar after b that has any.
class SongPlaybackEventIndex {
public:
    SongPlaybackEventIndex() = default;
    explicit SongPlaybackEventIndex(const SongBeatmap& beatmap);

    LiveEventPair resolve(int playbackBar) const;

    // The events of one entry, in beatmap order, each with the entry's bar label.
    static std::vector<LiveEvent> eventsAtStep(const SongBeatmapEntry& entry);

private:
    struct BarEvents {
        int playbackBar;
        LiveEventList events;
    };
    std::vector<BarEvents> bars_;  // ascending playback bars
    int size_ = 0;
};

}  // namespace orvanta
