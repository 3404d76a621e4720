#pragma once

namespace orvanta {

// The splash's glow along the window's edges at pulse scale p (1.0 at rest, 1.07 at the peak).
struct EdgeGlow {
    double opacity = 0;     // of the whole glow
    double bandDepth = 0;   // of each edge band, as a fraction of the window's height or width
    double cornerSize = 0;  // of each corner box, as a fraction of the window's width and height
};

EdgeGlow edgeGlow(double pulseScale);

}  // namespace orvanta
