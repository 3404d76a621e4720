#pragma once

#include "core/domain/song_bar_beat_pattern.h"
#include "core/domain/song_event.h"
#include "core/domain/song_tempo_change.h"

#include <QString>

#include <vector>

namespace orvanta {

// Extra bars played right after the loop's pass repeatPass. Its lists use bars 1..lengthBars relative
// to the ending; the patterns' repeatPass is not used.
struct SongLoopAlternativeEnding {
    QString id;
    int repeatPass = 1;
    int lengthBars = 1;
    std::vector<SongTempoChange> tempoChanges;
    std::vector<SongEvent> songEvents;
    std::vector<SongBarBeatPattern> beatPatterns;

    friend bool operator==(const SongLoopAlternativeEnding&, const SongLoopAlternativeEnding&) = default;
};

}  // namespace orvanta
