/*
 * Maps animation progress to the tap button's scale and opacity through clamped exponential and
 * cubic easing curves.
 */
#include "features/metronome/tap_tempo_button_motion.h"

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {
// Every curve clamps first, so progress outside 0..1 gives the end values.
double unit(double t) { return std::clamp(t, 0.0, 1.0); }
}  // namespace

double TapTempoButtonMotion::easeOutExpo(double t) {
    t = unit(t);
    // The t ≥ 1 branch returns exactly 1; the formula alone would give 1 − 2⁻¹⁰ ≈ 0.999.
    return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
}

double TapTempoButtonMotion::easeOutCubic(double t) {
    t = unit(t);
    return 1.0 - std::pow(1.0 - t, 3);
}

double TapTempoButtonMotion::easeInOutCubic(double t) {
    t = unit(t);
    return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3) / 2.0;
}

double TapTempoButtonMotion::pressScale(double t) { return 1.0 - 0.05 * easeOutExpo(t); }

double TapTempoButtonMotion::feedbackScale(double t, bool detected) {
    return 1.0 + (detected ? 0.46 : 0.32) * easeOutCubic(t);
}

double TapTempoButtonMotion::feedbackOpacity(double t, bool detected) {
    t = unit(t);
    // Worked values: at t = 0.25 the envelope peaks at 1. At t = 0.625 the falling branch gets
    // 0.5, which eases to 0.5, so the opacity is 0.17 when detected.
    const double envelope = t <= 0.25 ? easeInOutCubic(t / 0.25) : easeInOutCubic(1.0 - (t - 0.25) / 0.75);
    return envelope * (detected ? 0.34 : 0.22);
}

}  // namespace orvanta
