#pragma once

#include <chrono>

namespace orvanta {

// Keeps a run's pulses on a fixed grid: every wait is measured against the accumulated target time of
// the next pulse, never chained from the previous one, so lateness is absorbed instead of adding up.
class MetronomeDriftCompensator {
public:
    // Advances the target by one interval and returns the wait until it (0 when already due or late).
    std::chrono::microseconds nextDelay(std::chrono::microseconds elapsed, std::chrono::microseconds interval);
    void reset() noexcept { target_ = std::chrono::microseconds::zero(); }
    // Due time of the next pulse since the start of the run.
    std::chrono::microseconds target() const noexcept { return target_; }

private:
    std::chrono::microseconds target_{0};
};

}  // namespace orvanta
