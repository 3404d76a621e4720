/*
 * Linearly interpolates the glow from its rest values to its peak values by pulse scale.
 */
#include "features/shell/edge_glow.h"

#include <algorithm>

namespace orvanta {

EdgeGlow edgeGlow(double pulseScale) {
    // For example, a scale of 1.035 gives t = 0.5, so opacity 0.19, band depth 0.075 and corner
    // size 0.1025.
    const double t = std::clamp((pulseScale - 1.0) / 0.07, 0.0, 1.0);
    return {0.14 + 0.10 * t, 0.055 + 0.04 * t, 0.075 + 0.055 * t};
}

}  // namespace orvanta
