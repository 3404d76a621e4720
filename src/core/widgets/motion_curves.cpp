/*
 * Implements the shared motion curves; the press and pulse scales are built on exponentialEaseOut.
 */
#include "core/widgets/motion_curves.h"

#include <algorithm>
#include <cmath>

namespace orvanta {

double exponentialEaseOut(double c) {
    if (!(c > 0.0)) return 0.0;  // also NaN
    if (c >= 1.0) return 1.0;
    // At c = 0.5 this gives 1 - 2^-5 ≈ 0.969.
    return 1.0 - std::exp2(-10.0 * c);
}

double pressScale(double c) { return 1.0 - 0.04 * exponentialEaseOut(c); }

std::chrono::milliseconds pressTravelTime(double from, double to) {
    // Both ends are clamped into 0..1 first, so going from 0.25 to 0.75 takes 75 ms.
    const double distance = std::clamp(std::abs(std::clamp(to, 0.0, 1.0) - std::clamp(from, 0.0, 1.0)), 0.0, 1.0);
    return std::chrono::milliseconds(static_cast<long long>(std::lround(distance * pressFullTravel.count())));
}

double bpmPulseScale(double c) { return 1.0 + 0.02 * exponentialEaseOut(c); }

}  // namespace orvanta
