/*
 * Pins down the numeric helpers behind widget motion and layout: the exponential ease-out curve,
 * the press and tempo-pulse scales, the elliptical drift of the background orbs, and the beat
 * indicator's dot counts, rows, colours and sizes. Each test checks exact values at the boundaries
 * and the clamping of out-of-range input.
 */
#include "core/widgets/background_orbs.h"
#include "core/widgets/beat_indicator_layout.h"
#include "core/widgets/motion_curves.h"
#include "core/widgets/theme_palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvanta {
namespace {

TEST(ExponentialEaseOut, RunsFromZeroToExactlyOneAndClampsOutside) {
    struct Case { double c, expected; };
    // The expected values match 1 - 2^(-10c): c = 0.1 gives 1 - 1/2 = 0.5 and c = 0.5 gives 1 -
    // 1/32. At c = 1 the result must be exactly 1 rather than 1 - 2^-10, and NaN maps to 0.
    for (auto [c, expected] : std::vector<Case>{{-1, 0}, {0, 0}, {0.1, 0.5}, {0.5, 1 - 1.0 / 32}, {0.9999, 1 - std::exp2(-9.999)},
                                                 {1, 1}, {2, 1}, {std::nan(""), 0}}) {
        SCOPED_TRACE(c);
        EXPECT_DOUBLE_EQ(exponentialEaseOut(c), expected);
    }
    double previous = 0;
    // A thousand evenly spaced samples must rise strictly and never pass 1.
    for (int i = 1; i <= 1000; ++i) {
        const double value = exponentialEaseOut(i / 1000.0);
        EXPECT_GT(value, previous) << i;
        EXPECT_LE(value, 1.0) << i;
        previous = value;
    }
}

TEST(PressFeedback, ScalesToNinetySixPercentAndRetracesAtTheSameSpeed) {
    EXPECT_DOUBLE_EQ(pressScale(0), 1.0);
    EXPECT_DOUBLE_EQ(pressScale(1), 0.96);
    // The scale shrinks by 4 percent times the eased progress, so halfway is 1 - 0.04 × (1 -
    // 1/32).
    EXPECT_DOUBLE_EQ(pressScale(0.5), 1 - 0.04 * (1 - 1.0 / 32));
    struct Case { double from, to; long long ms; };
    // Travel time is 150 ms for a full swing, scaled by distance: 0.5 to 0 takes 75 ms and 0.2 to
    // 1 takes 0.8 × 150 = 120 ms. Equal ends take 0 ms, and a span outside 0 to 1 is clamped to
    // the full 150 ms.
    for (auto [from, to, ms] : std::vector<Case>{{0, 1, 150}, {1, 0, 150}, {0.5, 0, 75}, {0.2, 1, 120}, {0.3, 0.3, 0}, {-1, 2, 150}}) {
        SCOPED_TRACE(testing::Message() << from << " -> " << to);
        EXPECT_EQ(pressTravelTime(from, to).count(), ms);
    }
    EXPECT_DOUBLE_EQ(bpmPulseScale(0), 1.0);
    EXPECT_DOUBLE_EQ(bpmPulseScale(1), 1.02);
}

TEST(BackgroundOrbs, FirstOrbInAThousandByEightHundredWindowStartsAt625By115) {
    const QPointF p = BackgroundOrbs::topLeft(BackgroundOrbs::orbs[0], QSizeF(1000, 800), 0);
    EXPECT_NEAR(p.x(), 625, 1e-9);
    EXPECT_NEAR(p.y(), 115, 1e-9);
}

TEST(BackgroundOrbs, EachOrbStartsBelowItsRestAndIsRightOfItAfterAQuarterPeriod) {
    const QSizeF window(1440, 900);
    for (const auto& orb : BackgroundOrbs::orbs) {
        SCOPED_TRACE(orb.diameter);
        // t is measured in periods. The centre starts 15 percent of the window height below its
        // rest point, and a quarter period later it sits 15 percent of the width to the right at
        // rest height.
        const QPointF rest(window.width() * orb.restX, window.height() * orb.restY);
        const auto centre = [&](double t) {
            return BackgroundOrbs::topLeft(orb, window, t) + QPointF(orb.diameter / 2, orb.diameter / 2);
        };
        EXPECT_NEAR(centre(0).x(), rest.x(), 1e-9);
        EXPECT_NEAR(centre(0).y(), rest.y() + 0.15 * window.height(), 1e-9);
        EXPECT_NEAR(centre(0.25).x(), rest.x() + 0.15 * window.width(), 1e-9);
        EXPECT_NEAR(centre(0.25).y(), rest.y(), 1e-9);
        // After the quarter it moves up: the ellipse turns from the bottom to the right, then up.
        EXPECT_LT(centre(0.3).y(), centre(0.25).y());
    }
}

TEST(BeatIndicatorLayout, RowsOfEightCentredWithTheRestOnTheLastRow) {
    struct Case { int beats; int dots; std::vector<int> rows; };
    // Dots are capped at 32 and never negative. 17 beats fill two rows of eight, with the one left
    // over on a third row.
    for (const auto& c : std::vector<Case>{{4, 4, {4}}, {9, 9, {8, 1}}, {40, 32, {8, 8, 8, 8}}, {32, 32, {8, 8, 8, 8}},
                                           {0, 0, {}}, {-1, 0, {}}, {1000, 32, {8, 8, 8, 8}}, {17, 17, {8, 8, 1}}}) {
        SCOPED_TRACE(c.beats);
        EXPECT_EQ(BeatIndicatorLayout::dotCount(c.beats), c.dots);
        EXPECT_EQ(BeatIndicatorLayout::rowLengths(c.beats), c.rows);
    }
}

TEST(BeatIndicatorLayout, DotColourBlendsFromUnlitToTheLevelColour) {
    struct Case { AccentLevel level; double fade; QRgb expected; };
    // Halfway: each channel rounded to the nearer whole value.
    for (auto [level, fade, expected] : std::vector<Case>{
             {AccentLevel::high, 0, 0xFF2A2A3A},
             {AccentLevel::high, 0.5, qRgb((0x2A + 0x9B + 1) / 2, (0x2A + 0x5D + 1) / 2, (0x3A + 0xFF + 1) / 2)},
             {AccentLevel::high, 1, 0xFF9B5DFF},
             {AccentLevel::normal, 1, 0xFF7A3FD9},
             {AccentLevel::low, 0.5, qRgb((0x2A + 0x4A + 1) / 2, (0x2A + 0x2D + 1) / 2, (0x3A + 0x7A + 1) / 2)},
             {AccentLevel::low, 1, 0xFF4A2D7A},
             {AccentLevel::mute, 0.5, 0xFF2A2A3A},
             {AccentLevel::mute, 1, 0xFF2A2A3A},
             {AccentLevel::normal, 3, 0xFF7A3FD9},
             {AccentLevel::normal, -1, 0xFF2A2A3A}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(level) << " at " << fade);
        // Mute stays at the unlit colour at any fade, and fades beyond 0 to 1 clamp to the end
        // colours.
        EXPECT_EQ(BeatIndicatorLayout::dotColor(level, fade), expected);
    }
    // Only high accents get the larger dot.
    EXPECT_EQ(BeatIndicatorLayout::dotDiameter(AccentLevel::high), 24);
    for (auto level : {AccentLevel::normal, AccentLevel::low, AccentLevel::mute})
        EXPECT_EQ(BeatIndicatorLayout::dotDiameter(level), 20);
}

}  // namespace
}  // namespace orvanta
