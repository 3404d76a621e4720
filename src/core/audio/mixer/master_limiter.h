#pragma once

namespace orvanta::mixer {

// The limiter's parameters turned into per-frame coefficients (worked out on the UI
// side, so the audio thread only multiplies).
struct LimiterCoefficients {
    double wet = 1.0;
    double kneeStartDb = -7.0;     // threshold - knee / 2: below it, samples pass unchanged
    double kneeStartLinear = 0.0;  // the same as an amplitude
    double ceilingDb = -1.0;
    double ceilingLinear = 0.0;
    double attackCoefficient = 0.0;   // envelope smoothing per frame while the level rises
    double releaseCoefficient = 0.0;  // ... and while it falls

    // Levels in dBFS, the knee in dB, times in milliseconds.
    static LimiterCoefficients make(double wet, double thresholdDb, double ceilingDb, double kneeWidthDb,
                                    double releaseMs, double attackMs, int sampleRate);
};

// Peak limiter on the stereo mix. The gain follows a peak envelope (updated every 16 frames): identity while the
// envelope stays below the knee's start, then a curve that leaves the knee with slope 1
// and bends towards the ceiling without reaching it; whatever still exceeds the ceiling
// (a transient faster than the attack) is clamped. No make-up gain.
class MasterLimiter {
public:
    void configure(const LimiterCoefficients& coefficients) noexcept { c_ = coefficients; }
    void reset() noexcept {
        envelope_ = 0.0;
        gain_ = 1.0;
    }

    // Processes interleaved stereo frames in place.
    void process(float* interleaved, int frames) noexcept;

    // The curve's output level for an input level, both in dBFS.
    static double curveDb(double inputDb, double kneeStartDb, double ceilingDb) noexcept;

private:
    static constexpr int kControlFrames = 16;  // frames per gain update
    double gainFor(double envelope) const noexcept;

    LimiterCoefficients c_ = LimiterCoefficients::make(1.0, -6.0, -1.0, 2.0, 100.0, 1.0, 44100);
    double envelope_ = 0.0;
    double gain_ = 1.0;  // exactly 1 while the envelope stays below the knee
};

}  // namespace orvanta::mixer
