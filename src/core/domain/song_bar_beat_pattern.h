#pragma once

#include "core/domain/accent_level.h"
#include "core/domain/subdivision.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvanta {

// Accents and subdivision of one bar, for every pass or for one loop pass only.
struct SongBarBeatPattern {
    QString id;
    int barIndex = 1;
    std::vector<AccentLevel> accents;  // beat 1 first; may be shorter than the bar's meter
    Subdivision subdivision = Subdivision::one;
    std::optional<int> repeatPass;  // absent: whenever the bar is played; n: only in loop pass n

    friend bool operator==(const SongBarBeatPattern&, const SongBarBeatPattern&) = default;
};

}  // namespace orvanta
