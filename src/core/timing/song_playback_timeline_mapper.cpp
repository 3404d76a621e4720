/*
 * Adds up the time of a beatmap's played bars. Each entry contributes its beat duration times its
 * beats per bar. The elapsed time at a bar is the sum over the bars before it, and the total
 * duration is that sum taken one bar past the last entry.
 */
#include "core/timing/song_playback_timeline_mapper.h"

#include "core/timing/beat_duration.h"

namespace orvanta {

std::chrono::microseconds SongPlaybackTimelineMapper::calculateBeatmapElapsedAtPlaybackBar(
    const SongBeatmap& beatmap, long long playbackBar) const {
    std::chrono::microseconds elapsed{0};
    const auto& entries = beatmap.entries();
    // The count is capped at the number of entries, so a bar past the end sums every entry. A
    // playbackBar of 1 or less gives a count of zero or below, so the loop never runs. Example:
    // playbackBar 3 over 5 entries sums entries 0 and 1.
    const long long bars = playbackBar - 1 < static_cast<long long>(entries.size())
                               ? playbackBar - 1
                               : static_cast<long long>(entries.size());
    for (long long i = 0; i < bars; ++i) {
        const auto& entry = entries[static_cast<std::size_t>(i)];
        // Each beat is rounded before it is multiplied, as the click track places them.
        elapsed += beatDuration(entry.bpm, entry.beatUnit) * entry.beatsPerBar;
    }
    return elapsed;
}

std::chrono::microseconds SongPlaybackTimelineMapper::calculateBeatmapDuration(const SongBeatmap& beatmap) const {
    // Asking for the bar one past the last entry gives the start of a bar that does not exist,
    // which is the sum of all entries.
    return calculateBeatmapElapsedAtPlaybackBar(beatmap, static_cast<long long>(beatmap.entries().size()) + 1);
}

}  // namespace orvanta
