#pragma once

#include <QString>

namespace orvanta {

// From bar barIndex on the song plays at bpm in beatsPerBar/beatUnit until the next change.
// Inside an alternative ending barIndex is relative to the ending (1 = its first bar).
struct SongTempoChange {
    QString id;
    int barIndex = 1;
    int bpm = 120;
    int beatsPerBar = 4;
    int beatUnit = 4;

    friend bool operator==(const SongTempoChange&, const SongTempoChange&) = default;
};

}  // namespace orvanta
