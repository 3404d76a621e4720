#pragma once

#include "core/domain/song_loop_alternative_ending.h"

#include <QString>

#include <vector>

namespace orvanta {

// Bars startBar..endBar (both included) played repeatCount + 1 times in a row.
struct SongLoop {
    QString id;
    int startBar = 1;
    int endBar = 1;
    int repeatCount = 1;  // extra passes: 1 = the range plays twice
    std::vector<SongLoopAlternativeEnding> alternativeEndings;

    friend bool operator==(const SongLoop&, const SongLoop&) = default;
};

}  // namespace orvanta
