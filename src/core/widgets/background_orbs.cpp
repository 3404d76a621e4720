/*
 * Holds the three orbs' fixed sizes, opacities, resting points and periods. It places an orb by
 * offsetting its centre along the orbit and then subtracting half the diameter.
 */
#include "core/widgets/background_orbs.h"

#include <cmath>
#include <numbers>

namespace orvanta {

const std::array<BackgroundOrb, 3> BackgroundOrbs::orbs{{
    {250.0, 0.10, 0.75, 0.15, std::chrono::milliseconds(6000)},
    {200.0, 0.08, 0.15, 0.65, std::chrono::milliseconds(10000)},
    {150.0, 0.06, 0.60, 0.50, std::chrono::milliseconds(14000)},
}};

QPointF BackgroundOrbs::topLeft(const BackgroundOrb& orb, QSizeF window, double t) {
    const double phi = 2.0 * std::numbers::pi * t;
    const double w = window.width();
    const double h = window.height();
    // For example, in an 800 x 600 window at t = 0, the first orb's corner is (475, 55).
    return {w * orb.restX + std::sin(phi) * w * 0.15 - orb.diameter / 2.0,
            h * orb.restY + std::cos(phi) * h * 0.15 - orb.diameter / 2.0};
}

}  // namespace orvanta
