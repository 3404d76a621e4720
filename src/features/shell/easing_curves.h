#pragma once

#include <algorithm>
#include <cmath>

namespace orvanta {

// The animation curves of the shell, on c in 0..1 (clamped).
inline double easeOutCubic(double c) {
    c = std::clamp(c, 0.0, 1.0);
    const double u = 1.0 - c;
    return 1.0 - u * u * u;
}

inline double easeInOutCubic(double c) {
    c = std::clamp(c, 0.0, 1.0);
    if (c < 0.5) return 4.0 * c * c * c;
    const double u = -2.0 * c + 2.0;
    return 1.0 - u * u * u / 2.0;
}

// Exactly 1 at c = 1, so a pulse peaks where it should.
inline double easeOutExponential(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * c);
}

}  // namespace orvanta
