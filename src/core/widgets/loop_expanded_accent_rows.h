#pragma once

#include "core/domain/accent_level.h"
#include "core/domain/song.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvanta {

// One listed bar of the expanded accent preview.
struct ExpandedAccentRow {
    int bar = 1;  // notation bar, 1-based
    std::vector<AccentLevel> accents;
    std::optional<int> pass;       // loop pass, 1-based, only inside a loop listed at least twice
    std::optional<int> passCount;  // passes of that loop, likewise

    // "Bar 7" or "Bar 7 (×2)".
    QString label() const;

    friend bool operator==(const ExpandedAccentRow&, const ExpandedAccentRow&) = default;
};

// Lists a song's bars in the order its loops repeat them, pass by pass, with the accents each bar
// shows. A pattern holds from its bar on until the next pattern of the same kind; a pattern for pass p
// wins in that pass (of any loop) over patterns without a pass; a bar no pattern reaches shows
// beatsPerBar normals. Count-in bars, tempo changes and alternative endings are not read.
//
// Bounded for any song: at most maxRows rows (a beatmap's played-bar limit), whatever the end bar,
// repeat counts or loop order; a loop ending before it starts never moves the walk backwards.
class LoopExpandedAccentRows {
public:
    static const int maxRows;

    static std::vector<ExpandedAccentRow> build(const Song& song);
};

}  // namespace orvanta
