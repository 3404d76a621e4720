#pragma once

#include "core/domain/accent_level.h"

#include <QRgb>

#include <vector>

namespace orvanta {

// How the beat indicator lays out and colours its dots: at most 32 dots, eight to a row.
struct BeatIndicatorLayout {
    static constexpr int maxDots = 32;
    static constexpr int dotsPerRow = 8;

    // clamp(beatCount, 0, 32).
    static int dotCount(int beatCount);
    // The number of dots in each row, top to bottom: 9 beats give {8, 1}.
    static std::vector<int> rowLengths(int beatCount);
    // 24 px for a dot whose stored level is high, else 20 px.
    static int dotDiameter(AccentLevel storedLevel);
    // Channel-by-channel blend from the unlit colour (fade 0) to the level's colour (fade 1).
    static QRgb dotColor(AccentLevel storedLevel, double fade);
};

}  // namespace orvanta
