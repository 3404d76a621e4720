#pragma once

namespace orvanta {

// The tap button's press and feedback animations as functions of their linear progress
// (0..1), so the page only binds them and the curves can be checked exactly.
class TapTempoButtonMotion {
public:
    static constexpr int pressMs = 150;
    static constexpr int feedbackMs = 300;

    static double easeOutExpo(double t);
    static double easeOutCubic(double t);
    static double easeInOutCubic(double t);

    // 1.0 at rest, 0.95 fully pressed; a release runs the same progress back.
    static double pressScale(double t);
    // The ring behind the button: grows to 1.46 when a tempo was detected, 1.32 otherwise.
    static double feedbackScale(double t, bool detected);
    // Rises over the first quarter, falls over the remaining three; times the strength factor.
    static double feedbackOpacity(double t, bool detected);
    static double feedbackGlowBlur(bool detected) { return detected ? 24.0 : 16.0; }
    // Nothing is drawn while the feedback stands at 0 (or has run out).
    static bool feedbackVisible(double t) { return t > 0.0 && t < 1.0; }
};

}  // namespace orvanta
