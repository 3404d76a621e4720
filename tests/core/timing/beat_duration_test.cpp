/*
 * Checks that beatDuration gives the length of one beat in whole microseconds for a tempo in BPM
 * and a beat unit, and that it refuses values below one.
 */
#include "core/timing/beat_duration.h"
#include "core/errors/orvanta_error.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvanta;

TEST(BeatDuration, RoundsToWholeMicrosecondsHalvesAwayFromZero) {
    struct Case { int bpm, unit; long long micros; };
    // Every case fits 240,000,000 / (bpm * unit): 130/4 gives 461,538.46, which rounds down to
    // 461,538, and 320/32 gives 23,437.5, which rounds up to 23,438.
    for (auto c : std::vector<Case>{{120, 4, 500'000}, {120, 8, 250'000}, {130, 4, 461'538}, {144, 4, 416'667},
                                    {320, 32, 23'438}, {20, 1, 12'000'000}}) {
        SCOPED_TRACE(testing::Message() << c.bpm << "/" << c.unit);
        EXPECT_EQ(beatDuration(c.bpm, c.unit).count(), c.micros);
    }
}

TEST(BeatDuration, RefusesTempoOrBeatUnitBelowOne) {
    struct Case { int bpm, unit; const char* text; };
    // Each message names the argument and quotes the bad value; the -5 case shows that a negative
    // tempo fails the same check as zero.
    for (auto c : std::vector<Case>{{0, 4, "bpm: must be at least 1 (value: 0)"},
                                    {120, 0, "beatUnit: must be at least 1 (value: 0)"},
                                    {-5, 4, "bpm: must be at least 1 (value: -5)"}}) {
        try {
            beatDuration(c.bpm, c.unit);
            ADD_FAILURE() << "no error for " << c.bpm << "/" << c.unit;
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.text(), c.text);
        }
    }
}
