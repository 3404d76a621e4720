/*
 * Waits are taken from the accumulated target. At 500,000 µs intervals, a second call made at
 * 520,000 elapsed returns 480,000, reaching 1,000,000.
 */
#include "core/click/metronome_drift_compensator.h"

namespace orvanta {

std::chrono::microseconds MetronomeDriftCompensator::nextDelay(std::chrono::microseconds elapsed,
                                                               std::chrono::microseconds interval) {
    target_ += interval;
    const auto delay = target_ - elapsed;
    return delay > std::chrono::microseconds::zero() ? delay : std::chrono::microseconds::zero();
}

}  // namespace orvanta
