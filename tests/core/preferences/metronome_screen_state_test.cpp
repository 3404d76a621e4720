/*
 * Tests the metronome screen state record: initial() gives fixed defaults, and copyWith takes
 * designated fields and keeps every field not named. The optional interval settings and preset id
 * are removed only by the clear flags, which win over values given in the same call.
 */
#include "core/preferences/metronome_screen_state.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

using namespace std::chrono_literals;

TEST(MetronomeScreenState, InitialHoldsTheDefaults) {
    const auto state = MetronomeScreenState::initial();
    EXPECT_EQ(state.bpm, 120);
    EXPECT_EQ(state.beatsPerBar, 4);
    EXPECT_EQ(state.beatUnit, 4);
    EXPECT_EQ(state.subdivision, Subdivision::one);
    EXPECT_EQ(state.clickSoundSet, ClickSoundSet::tock);
    EXPECT_EQ(state.masterVolumePercent, 80);
    EXPECT_EQ(state.tapTempoTapCount, 0);
    EXPECT_EQ(state.accentPattern, (std::vector{AccentLevel::high, AccentLevel::normal, AccentLevel::normal,
                                                AccentLevel::normal}));
    EXPECT_FALSE(state.intervalSettings);
    EXPECT_FALSE(state.appliedPresetId);
}

TEST(MetronomeScreenState, CopyKeepsWhatIsNotGivenAndOnlyTheFlagsRemoveOptionals) {
    // An interval of 60 seconds with stepping enabled, a step of 5 and no maximum duration.
    const IntervalSettings interval{60s, true, 5, std::nullopt};
    const auto base = MetronomeScreenState::initial().copyWith(
        {.accentPattern = std::vector{AccentLevel::low}, .intervalSettings = interval, .appliedPresetId = QStringLiteral("p")});

    // Only bpm is given, so the accent list, interval and preset id carried over from base must
    // all stay unchanged.
    const auto faster = base.copyWith({.bpm = 90});
    EXPECT_EQ(faster.bpm, 90);
    EXPECT_EQ(faster.accentPattern, base.accentPattern);
    EXPECT_EQ(faster.intervalSettings, interval);
    EXPECT_EQ(faster.appliedPresetId, QStringLiteral("p"));

    // Both new optional values and both clear flags are given; the flags win, leaving both
    // optionals empty.
    const auto cleared = base.copyWith({.intervalSettings = IntervalSettings{30s, false, 1, std::nullopt},
                                        .appliedPresetId = QStringLiteral("q"),
                                        .clearIntervalSettings = true,
                                        .clearAppliedPresetId = true});
    EXPECT_FALSE(cleared.intervalSettings);
    EXPECT_FALSE(cleared.appliedPresetId);
}

TEST(MetronomeScreenState, ChangingTheCallersListLeavesTheRecordAlone) {
    std::vector accents{AccentLevel::high, AccentLevel::mute};
    const auto state = MetronomeScreenState::initial().copyWith({.accentPattern = accents});
    // Changing the caller's vector after copyWith must not reach the state, so the record holds
    // its own copy of the accent list.
    accents[0] = AccentLevel::low;
    accents.push_back(AccentLevel::low);
    EXPECT_EQ(state.accentPattern, (std::vector{AccentLevel::high, AccentLevel::mute}));
}

}  // namespace
}  // namespace orvanta
