/*
 * Drives TapTempoDetector with a fake clock: every registerTap reads the clock, no tempo comes
 * before the fourth tap, and the tempo is one minute over the mean gap between kept taps, rounded.
 * Only the last eight taps are kept, a pause of four seconds or more starts a new series, taps at
 * one instant give nothing, and reset clears every tap.
 */
#include "core/timing/tap_tempo_detector.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvanta;
using namespace std::chrono;

namespace {

// The time is a public field the helpers set before each tap; Fixture shares one clock with its
// detector.
class FakeTapClock final : public TapTempoClock {
public:
    microseconds now() const override { return time; }
    microseconds time{0};
};

// Taps at the given times (µs); returns the result of each tap (0 = none).
std::vector<int> tapAt(TapTempoDetector& detector, FakeTapClock& clock, const std::vector<long long>& times) {
    std::vector<int> results;
    for (auto t : times) {
        clock.time = microseconds(t);
        const auto result = detector.registerTap();
        // An empty result is recorded as 0, so one vector shows on which tap a tempo first
        // appeared.
        results.push_back(result ? result->bpm : 0);
    }
    return results;
}

struct Fixture {
    std::shared_ptr<FakeTapClock> clock = std::make_shared<FakeTapClock>();
    // Declared after the clock so the clock already exists when the detector is built from it.
    TapTempoDetector detector{clock};
};

}  // namespace

TEST(TapTempoDetector, NeedsFourTapsThenGivesTheMeanTempo) {
    Fixture f;
    // Gaps of 500,000 µs give 60,000,000 / 500,000 = 120 BPM on the fourth tap.
    EXPECT_EQ(tapAt(f.detector, *f.clock, {0, 500'000, 1'000'000, 1'500'000}), (std::vector<int>{0, 0, 0, 120}));
    EXPECT_EQ(f.detector.tapCount(), 4);
}

TEST(TapTempoDetector, RoundsTheMeanIntervalsTempo) {
    Fixture f;
    // Mean interval 433,333.33 µs: 138.46 BPM.
    EXPECT_EQ(tapAt(f.detector, *f.clock, {0, 400'000, 800'000, 1'300'000}).back(), 138);
}

TEST(TapTempoDetector, KeepsTheLastEightTaps) {
    Fixture f;
    std::vector<long long> times;
    for (int i = 0; i < 10; ++i) times.push_back(i * 600'000LL);
    const auto results = tapAt(f.detector, *f.clock, times);
    // Taps every 600,000 µs give 100 BPM; after ten taps only eight remain.
    EXPECT_EQ(results.back(), 100);
    EXPECT_EQ(f.detector.tapCount(), 8);
}

TEST(TapTempoDetector, APauseOfFourSecondsStartsANewSeries) {
    struct Case { long long gap; int expectedCount; };
    // Exactly 4,000,000 µs after the last tap resets to a single tap with no tempo; one
    // microsecond less joins the series as its fifth tap and yields a tempo.
    for (auto c : std::vector<Case>{{4'000'000, 1}, {3'999'999, 5}}) {
        SCOPED_TRACE(c.gap);
        Fixture f;
        tapAt(f.detector, *f.clock, {0, 500'000, 1'000'000, 1'500'000});
        const auto result = tapAt(f.detector, *f.clock, {1'500'000 + c.gap});
        EXPECT_EQ(f.detector.tapCount(), c.expectedCount);
        EXPECT_EQ(result.back() == 0, c.expectedCount == 1);
    }
}

TEST(TapTempoDetector, AClockThatStandsStillGivesNoTempo) {
    Fixture f;
    EXPECT_EQ(tapAt(f.detector, *f.clock, {5, 5, 5, 5, 5}), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST(TapTempoDetector, ResetForgetsEveryTap) {
    Fixture f;
    tapAt(f.detector, *f.clock, {0, 500'000, 1'000'000});
    f.detector.reset();
    EXPECT_EQ(f.detector.tapCount(), 0);
    // After reset a single tap has nothing to measure against, so it gives no tempo.
    EXPECT_EQ(tapAt(f.detector, *f.clock, {1'500'000}).back(), 0);
}
