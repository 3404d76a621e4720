#pragma once

#include "core/domain/song.h"

#include <vector>

namespace orvanta {

// A tempo checkpoint: from startBar on, the song plays at bpm in beatsPerBar/beatUnit.
struct TempoMapState {
    int startBar = 1;
    int bpm = 120;
    int beatsPerBar = 4;
    int beatUnit = 4;
    friend bool operator==(const TempoMapState&, const TempoMapState&) = default;
};

// A run of notation bars [startBar, endBar] with one tempo and meter.
struct TempoMapSegment {
    int startBar = 1;
    int endBar = 1;
    TempoMapState state;
    friend bool operator==(const TempoMapSegment&, const TempoMapSegment&) = default;
};

// Which tempo and meter hold at a notation bar, and the song's tempo segments.
// Stateless. Of several changes at one bar the last in list order wins.
class TempoMapEvaluator {
public:
    TempoMapState resolveAtBar(const Song& song, int barIndex) const;
    std::vector<TempoMapSegment> buildSegments(const Song& song) const;

private:
    static void validateSong(const Song& song);
    static std::vector<TempoMapState> buildCheckpoints(const Song& song);
};

}  // namespace orvanta
