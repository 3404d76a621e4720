#pragma once

#include <QPointF>
#include <QSizeF>

#include <array>
#include <chrono>

namespace orvanta {

// The three soft accent glows of the animated background. Each circles once per period around an
// ellipse of semi-axes 0.15 W and 0.15 H about its resting point, W x H being the window's size.
struct BackgroundOrb {
    double diameter;      // px
    double opacity;       // of the accent
    double restX, restY;  // resting centre as fractions of the window
    std::chrono::milliseconds period;
};

struct BackgroundOrbs {
    static constexpr double blur = 150.0;
    static constexpr double spread = 80.0;
    static constexpr std::chrono::milliseconds gradientPeriod{8000};
    static const std::array<BackgroundOrb, 3> orbs;

    // Top-left corner of the orb's circle at animation progress t (0..1): it starts at the bottom of
    // its ellipse (t = 0) and moves right first.
    static QPointF topLeft(const BackgroundOrb& orb, QSizeF window, double t);
};

}  // namespace orvanta
