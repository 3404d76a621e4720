/*
 * Computes the beat indicator's dot count, row split, dot size and dot colour as static functions;
 * rowLengths goes through dotCount, so both share the 0..32 clamp.
 */
#include "core/widgets/beat_indicator_layout.h"

#include "core/widgets/theme_palette.h"

#include <algorithm>
#include <cmath>

namespace orvanta {

int BeatIndicatorLayout::dotCount(int beatCount) { return std::clamp(beatCount, 0, maxDots); }

std::vector<int> BeatIndicatorLayout::rowLengths(int beatCount) {
    std::vector<int> rows;
    // Each pass takes up to eight dots from what is left, so 20 beats give {8, 8, 4}, and zero or
    // negative beats give no rows.
    for (int left = dotCount(beatCount); left > 0; left -= dotsPerRow) rows.push_back(std::min(left, dotsPerRow));
    return rows;
}

int BeatIndicatorLayout::dotDiameter(AccentLevel storedLevel) { return storedLevel == AccentLevel::high ? 24 : 20; }

QRgb BeatIndicatorLayout::dotColor(AccentLevel storedLevel, double fade) {
    // A NaN fade counts as unlit, because std::clamp would pass NaN through unchanged.
    const double t = std::isnan(fade) ? 0.0 : std::clamp(fade, 0.0, 1.0);
    const QRgb from = palette::unlitBeat;
    const QRgb to = palette::accentLevelColor(storedLevel);
    const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return qRgba(mix(qRed(from), qRed(to)), mix(qGreen(from), qGreen(to)), mix(qBlue(from), qBlue(to)),
                 mix(qAlpha(from), qAlpha(to)));
}

}  // namespace orvanta
