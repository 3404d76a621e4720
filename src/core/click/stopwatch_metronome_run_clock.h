#pragma once

#include "core/click/metronome_run_clock.h"

#include <optional>

namespace orvanta {

// The default run clock: one monotonic high-resolution stopwatch.
class StopwatchMetronomeRunClock final : public MetronomeRunClock {
public:
    void start() override;
    void stop() override;
    void reset() override;
    std::chrono::microseconds elapsed() const override;

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration accumulated_{};
    std::optional<Clock::time_point> startedAt_;
};

}  // namespace orvanta
