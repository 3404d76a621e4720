/*
 * Tests of the master limiter using stereo sines at 44.1 kHz: quiet input must pass bit-exact,
 * loud input must stay under the ceiling and settle on the level curveDb gives, the curve itself
 * must leave the knee with slope one and keep rising without reaching the ceiling, and the gain
 * must return to exactly one after the release.
 */
#include "core/audio/mixer/master_limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace orvanta::mixer {
namespace {

LimiterCoefficients defaults() { return LimiterCoefficients::make(1.0, -6.0, -1.0, 2.0, 100.0, 1.0, 44100); }

std::vector<float> stereoSine(double amplitude, int frames, double hz = 440.0) {
    std::vector<float> samples(2 * static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // The right channel is the negated left, so both channels have the same magnitude in every
        // frame.
        const auto value = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * i / 44100.0));
        samples[2 * static_cast<std::size_t>(i)] = value;
        samples[2 * static_cast<std::size_t>(i) + 1] = -value;
    }
    return samples;
}

float peak(const std::vector<float>& samples, std::size_t fromFrame = 0) {
    float result = 0.0f;
    // Starting at 2 * fromFrame skips whole interleaved frames; 22050 skips the first half second.
    for (std::size_t i = 2 * fromFrame; i < samples.size(); ++i) result = std::max(result, std::fabs(samples[i]));
    return result;
}

TEST(MasterLimiter, PassesSamplesBelowTheKneeUnchanged) {
    MasterLimiter limiter;
    limiter.configure(defaults());
    auto samples = stereoSine(0.446, 44100);  // just under -7 dBFS
    const auto original = samples;
    limiter.process(samples.data(), 44100);
    EXPECT_EQ(samples, original);
}

TEST(MasterLimiter, BendsLoudPeaksBelowTheCeilingWithoutMakeUpGain) {
    // -1 dBFS as a linear amplitude, about 0.891.
    const float ceiling = static_cast<float>(std::pow(10.0, -1.0 / 20.0));
    MasterLimiter limiter;
    limiter.configure(defaults());
    for (const double amplitude : {0.6, 1.0, 4.0}) {
        SCOPED_TRACE(amplitude);
        auto samples = stereoSine(amplitude, 44100);
        limiter.process(samples.data(), 44100);
        EXPECT_LE(peak(samples), ceiling);
        // Once the envelope has settled, the peak sits on the curve for the input's level.
        const double expectedDb = MasterLimiter::curveDb(20.0 * std::log10(amplitude), -7.0, -1.0);
        // Only the second half second is measured, once the envelope has had time to settle; the
        // curve is allowed 0.3 dB of error.
        EXPECT_NEAR(20.0 * std::log10(peak(samples, 22050)), expectedDb, 0.3);
        // 0.6 is under the ceiling but above the knee, so it too must come out lower.
        EXPECT_LT(peak(samples, 22050), amplitude);
    }
}

TEST(MasterLimiter, CurveLeavesTheKneeSmoothlyAndNeverReachesTheCeiling) {
    EXPECT_DOUBLE_EQ(MasterLimiter::curveDb(-20.0, -7.0, -1.0), -20.0);
    EXPECT_DOUBLE_EQ(MasterLimiter::curveDb(-7.0, -7.0, -1.0), -7.0);
    // A one-sided difference over 0.001 dB just above the knee.
    const double slope = (MasterLimiter::curveDb(-6.999, -7.0, -1.0) - MasterLimiter::curveDb(-7.0, -7.0, -1.0)) / 0.001;
    EXPECT_NEAR(slope, 1.0, 1e-3);
    double previous = -7.0;
    // Walks in 0.5 dB steps to far past the ceiling, checking the curve always rises yet stays
    // under -1 dB.
    for (double input = -6.5; input <= 30.0; input += 0.5) {
        const double output = MasterLimiter::curveDb(input, -7.0, -1.0);
        EXPECT_GT(output, previous);
        EXPECT_LT(output, -1.0);
        previous = output;
    }
}

TEST(MasterLimiter, RecoversToIdentityAfterTheRelease) {
    MasterLimiter limiter;
    limiter.configure(defaults());
    auto loud = stereoSine(1.0, 4410);
    // A 0.1 s full-scale burst drives the gain down before the quiet part.
    limiter.process(loud.data(), 4410);
    auto quiet = stereoSine(0.3, 44100);
    const auto original = quiet;
    limiter.process(quiet.data(), 44100);
    EXPECT_LT(peak(quiet, 0), 0.3f);  // still reduced right after the burst
    // From frame 22050, half a second after the burst, output must be bit-identical, so the gain
    // is back to exactly one.
    EXPECT_EQ(std::vector<float>(quiet.begin() + 2 * 22050, quiet.end()),
              std::vector<float>(original.begin() + 2 * 22050, original.end()));
}

}  // namespace
}  // namespace orvanta::mixer
