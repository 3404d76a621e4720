#pragma once

#include "core/domain/song_beatmap_entry.h"

#include <memory>
#include <vector>

namespace orvanta {

// A song unrolled into its played bars, first played bar first. The entry at position i has
// playbackBarIndex i + 1. Copies share one immutable list, so passing a beatmap around is cheap.
class SongBeatmap {
public:
    // An empty beatmap.
    SongBeatmap();
    // Raises ArgumentError (no name) "Beatmap entries must be sequential from 1..n. Expected playback
    // bar <expected>, got <found>." at the first entry out of sequence.
    explicit SongBeatmap(std::vector<SongBeatmapEntry> entries);

    const std::vector<SongBeatmapEntry>& entries() const { return *entries_; }
    int size() const { return static_cast<int>(entries_->size()); }
    bool isEmpty() const { return entries_->empty(); }

    // StateError "Beatmap entry not found for playback bar <n>." outside 1..size().
    const SongBeatmapEntry& entryForPlaybackBar(int playbackBar) const;
    int countInBarCount() const { return countInBarCount_; }
    // The first entry that is not a count-in bar; StateError "Beatmap has no song entries." when none.
    const SongBeatmapEntry& firstSongEntry() const;
    // This beatmap (sharing its list) when it has no count-in; else the other entries renumbered from 1,
    // every other field unchanged, so cue triggers on count-in bars are dropped with them.
    SongBeatmap withoutCountIn() const;

    friend bool operator==(const SongBeatmap& a, const SongBeatmap& b) {
        return a.entries_ == b.entries_ || *a.entries_ == *b.entries_;
    }

private:
    std::shared_ptr<const std::vector<SongBeatmapEntry>> entries_;
    int countInBarCount_ = 0;
};

}  // namespace orvanta
