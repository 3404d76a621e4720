/*
 * Table checks of pure shell logic. edgeGlow is tested from rest to the peak of the pulse;
 * liveTarget chooses the live screen from tab, location and the active editor items; railSelection
 * decides which active editor item a tab change clears.
 */
#include "features/shell/edge_glow.h"
#include "features/shell/live_target.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

TEST(EdgeGlow, GrowsFromRestToThePeakOfThePulse) {
    struct Case { double pulse, opacity, depth, corner; };
    // Pulse 1.0 is rest and 1.07 the peak; 1.035 lands halfway, as opacity 0.19 sits between 0.14
    // and 0.24. 0.5 and 2.0 show that values outside the range are clamped to rest and peak.
    for (const auto& c : std::vector<Case>{{1.0, 0.14, 0.055, 0.075},
                                          {1.035, 0.19, 0.075, 0.1025},
                                          {1.07, 0.24, 0.095, 0.13},
                                          {0.5, 0.14, 0.055, 0.075},
                                          {2.0, 0.24, 0.095, 0.13}}) {
        SCOPED_TRACE(c.pulse);
        const EdgeGlow glow = edgeGlow(c.pulse);
        EXPECT_NEAR(glow.opacity, c.opacity, 1e-12);
        EXPECT_NEAR(glow.bandDepth, c.depth, 1e-12);
        EXPECT_NEAR(glow.cornerSize, c.corner, 1e-12);
    }
}

TEST(LiveTarget, FollowsTheTabTheDetailPathAndTheActiveEditorItem) {
    using K = LiveTarget::Kind;
    const std::optional<QString> none;
    const std::optional<QString> song = QStringLiteral("s/1");
    const std::optional<QString> setlist = QStringLiteral("L 2");
    struct Case { int branch; const char* location; std::optional<QString> song, setlist; std::optional<LiveTarget> target; };
    // Branches 0 and 3 always lead to the metronome's live screen. Songs and setlists need a
    // detail location and an item of their own kind. The path comes from the item's id,
    // percent-encoded ("s/1" to "s%2F1", "L 2" to "L%202"), not from the location, as the
    // "/songs/other" row shows.
    const std::vector<Case> cases{
        {0, "/metronome", none, none, LiveTarget{K::metronome, "/metronome/live"}},
        {3, "/settings", song, setlist, LiveTarget{K::metronome, "/metronome/live"}},
        {1, "/songs", none, none, std::nullopt},
        {1, "/songs", song, none, std::nullopt},             // no detail path open
        {1, "/songs/s%2F1", none, none, std::nullopt},       // editor has not published yet
        {1, "/songs/s%2F1", song, none, LiveTarget{K::song, "/songs/s%2F1/live"}},
        {1, "/songs/other", song, none, LiveTarget{K::song, "/songs/s%2F1/live"}},  // id of the item
        {1, "/songs/s%2F1", none, setlist, std::nullopt},
        {2, "/setlists", none, setlist, std::nullopt},
        {2, "/setlists/L%202", none, setlist, LiveTarget{K::setlist, "/setlists/L%202/live"}},
        {2, "/setlists/L%202", song, none, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.branch << " " << c.location);
        EXPECT_EQ(liveTarget(c.branch, QString::fromUtf8(c.location), c.song, c.setlist), c.target);
    }
}

TEST(RailSelection, LeavingATabClearsOnlyItsOwnEditorItem) {
    struct Case { int from, to; bool song, setlist; };
    // Leaving tab 1 clears the song and leaving tab 2 clears the setlist; staying on a tab or
    // leaving 0 or 3 clears nothing.
    for (const auto& c : std::vector<Case>{{1, 2, true, false}, {2, 1, false, true}, {1, 1, false, false},
                                          {2, 2, false, false}, {0, 3, false, false}, {1, 0, true, false},
                                          {3, 2, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.from << "->" << c.to);
        const RailSelection s = railSelection(c.from, c.to);
        EXPECT_EQ(s.clearActiveSong, c.song);
        EXPECT_EQ(s.clearActiveSetlist, c.setlist);
    }
}

}  // namespace
}  // namespace orvanta
