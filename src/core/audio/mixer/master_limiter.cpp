/*
 * A soft-knee peak limiter for interleaved stereo. make converts decibel and millisecond settings
 * into linear levels and one-pole coefficients. process follows a peak envelope, turns it into a
 * gain through curveDb, blends that gain with the dry signal by wet, and clips to the ceiling.
 * envelope_ and gain_ carry over between calls.
 */
#include "core/audio/mixer/master_limiter.h"

#include <algorithm>
#include <cmath>

namespace orvanta::mixer {

namespace {

double dbToLinear(double db) { return std::pow(10.0, db / 20.0); }

double smoothingCoefficient(double milliseconds, int sampleRate) {
    const double frames = milliseconds / 1000.0 * sampleRate;
    // For example, 1 ms at 48000 Hz is 48 frames, giving exp(-1/48) ≈ 0.979. A zero or negative
    // time gives 0, so the envelope jumps straight to each level.
    return frames > 0.0 ? std::exp(-1.0 / frames) : 0.0;
}

}  // namespace

LimiterCoefficients LimiterCoefficients::make(double wet, double thresholdDb, double ceilingDb, double kneeWidthDb,
                                              double releaseMs, double attackMs, int sampleRate) {
    LimiterCoefficients c;
    c.wet = std::clamp(wet, 0.0, 1.0);
    c.ceilingDb = ceilingDb;
    c.ceilingLinear = dbToLinear(ceilingDb);
    // The soft part must start below the ceiling, or there is nothing to bend.
    c.kneeStartDb = std::min(thresholdDb - std::max(kneeWidthDb, 0.0) / 2.0, ceilingDb - 0.01);
    // With threshold -3, knee width 6 and ceiling -1, the knee starts at min(-6, -1.01) = -6 dB.
    c.kneeStartLinear = dbToLinear(c.kneeStartDb);
    c.attackCoefficient = smoothingCoefficient(attackMs, sampleRate);
    c.releaseCoefficient = smoothingCoefficient(releaseMs, sampleRate);
    return c;
}

double MasterLimiter::curveDb(double inputDb, double kneeStartDb, double ceilingDb) noexcept {
    if (inputDb <= kneeStartDb) return inputDb;
    // Slope 1 at the knee's start, approaching the ceiling asymptotically.
    const double room = ceilingDb - kneeStartDb;
    // With a knee start of -6 and a ceiling of -1 (room 5), an input of 0 dB comes out at -1 - 5 *
    // e^-1.2 ≈ -2.5 dB.
    return ceilingDb - room * std::exp(-(inputDb - kneeStartDb) / room);
}

double MasterLimiter::gainFor(double envelope) const noexcept {
    // process calls this only when the envelope is above kneeStartLinear, so the logarithm sees a
    // positive value. In the 0 dB example the gain is about 0.75.
    const double inputDb = 20.0 * std::log10(envelope);
    return std::pow(10.0, (curveDb(inputDb, c_.kneeStartDb, c_.ceilingDb) - inputDb) / 20.0);
}

void MasterLimiter::process(float* interleaved, int frames) noexcept {
    const float ceiling = static_cast<float>(c_.ceilingLinear);
    for (int first = 0; first < frames; first += kControlFrames) {
        const int count = std::min(kControlFrames, frames - first);
        float* chunk = interleaved + 2 * first;
        // The envelope follows every frame; the gain curve is worked out once per chunk,
        // for the chunk's highest envelope, and the gain glides there across the chunk.
        double highest = 0.0;
        for (int i = 0; i < count; ++i) {
            const double level = std::max(std::fabs(chunk[2 * i]), std::fabs(chunk[2 * i + 1]));
            const double coefficient = level > envelope_ ? c_.attackCoefficient : c_.releaseCoefficient;
            envelope_ = level + coefficient * (envelope_ - level);
            highest = std::max(highest, envelope_);
        }
        const double target = highest > c_.kneeStartLinear ? gainFor(highest) : 1.0;
        // When both gains are 1 the chunk passes through untouched. Otherwise the gain moves
        // linearly to target, reaching it on the chunk's last frame.
        if (target != 1.0 || gain_ != 1.0) {
            for (int i = 0; i < count; ++i) {
                const double gain = gain_ + (target - gain_) * (i + 1) / count;
                // For example, wet 0.5 and gain 0.75 give 0.875.
                const auto mixGain = static_cast<float>(1.0 - c_.wet + c_.wet * gain);
                chunk[2 * i] *= mixGain;
                chunk[2 * i + 1] *= mixGain;
            }
            gain_ = target;
        }
        // The clip holds the ceiling even where the smoothed gain or a wet below 1 lets a peak
        // through.
        for (int i = 0; i < 2 * count; ++i) chunk[i] = std::clamp(chunk[i], -ceiling, ceiling);
    }
}

}  // namespace orvanta::mixer
