/*
 * Turns a beatmap into a sorted list that holds only the bars that carry events, and answers bar
 * lookups by binary search over that list. eventsAtStep converts one entry's events into live
 * events. The constructor keeps an entry only when it has any events. resolve finds the current
 * and next event bars for a playback bar.
 */
#include "features/live/song_playback_event_index.h"

#include <algorithm>

namespace orvanta {

std::vector<LiveEvent> SongPlaybackEventIndex::eventsAtStep(const SongBeatmapEntry& entry) {
    std::vector<LiveEvent> events;
    events.reserve(entry.events.size());
    for (const auto& event : entry.events) {
        switch (event.kind) {
            case SongBeatmapEventKind::tempoChange:
                // A tempo change without its own bpm or meter takes the entry's values.
                events.emplace_back(TempoChangeEvent{entry.barLabel, event.bpm.value_or(entry.bpm),
                                                     event.beatsPerBar.value_or(entry.beatsPerBar),
                                                     event.beatUnit.value_or(entry.beatUnit)});
                break;
            case SongBeatmapEventKind::loopStart:
            case SongBeatmapEventKind::loopEnd:
                // Missing loop counts default to 1 of 1. The last field tells a loop start from a
                // loop end.
                events.emplace_back(LoopEvent{entry.barLabel, event.loopIteration.value_or(1),
                                              event.loopTotalIterations.value_or(1),
                                              event.kind == SongBeatmapEventKind::loopStart});
                break;
            case SongBeatmapEventKind::songMarker:
                events.emplace_back(SongMarkerEvent{entry.barLabel, event.label});
                break;
        }
    }
    return events;
}

SongPlaybackEventIndex::SongPlaybackEventIndex(const SongBeatmap& beatmap) : size_(beatmap.size()) {
    // resolve's binary search relies on the beatmap's entries coming in ascending playback bar
    // order.
    for (const auto& entry : beatmap.entries())
        if (!entry.events.empty()) bars_.push_back({entry.playbackBarIndex, LiveEventList(eventsAtStep(entry))});
}

LiveEventPair SongPlaybackEventIndex::resolve(int playbackBar) const {
    // An empty beatmap gives neither current nor next events.
    if (size_ == 0) return {};
    // Example with events at bars 3 and 7 of a 10-bar map: bar 5 gives current 3 and next 7. Bar 0
    // clamps to 1 and so has no current, while next searches above 0 and finds 3. Bar 12 clamps to
    // 10, giving current 7 and no next.
    const int bar = std::clamp(playbackBar, 1, size_);
    const auto after = std::upper_bound(bars_.begin(), bars_.end(), bar,
                                        [](int b, const BarEvents& e) { return b < e.playbackBar; });
    LiveEventPair pair;
    if (after != bars_.begin()) pair.current = std::prev(after)->events;
    // Next looks at the bars after the unclamped bar: nothing follows the last one.
    const auto next = std::upper_bound(bars_.begin(), bars_.end(), std::max(playbackBar, 0),
                                       [](int b, const BarEvents& e) { return b < e.playbackBar; });
    if (next != bars_.end()) pair.next = next->events;
    return pair;
}

}  // namespace orvanta
