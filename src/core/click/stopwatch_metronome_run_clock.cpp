/*
 * Measures running time across start/stop cycles: stop folds the open interval into accumulated_,
 * and elapsed adds any open interval to it.
 */
#include "core/click/stopwatch_metronome_run_clock.h"

namespace orvanta {

void StopwatchMetronomeRunClock::start() {
    // Starting an already running clock keeps its first start time.
    if (!startedAt_) startedAt_ = Clock::now();
}

void StopwatchMetronomeRunClock::stop() {
    if (!startedAt_) return;
    accumulated_ += Clock::now() - *startedAt_;
    startedAt_.reset();
}

void StopwatchMetronomeRunClock::reset() {
    accumulated_ = {};
    // A running clock restarts from zero and keeps running.
    if (startedAt_) startedAt_ = Clock::now();
}

std::chrono::microseconds StopwatchMetronomeRunClock::elapsed() const {
    const auto running = startedAt_ ? Clock::now() - *startedAt_ : Clock::duration{};
    return std::chrono::duration_cast<std::chrono::microseconds>(accumulated_ + running);
}

}  // namespace orvanta
