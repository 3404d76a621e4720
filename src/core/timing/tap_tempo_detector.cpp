/*
 * Turns timed taps into a tempo. Each tap reads the injected clock and joins a sliding window of
 * the most recent taps. Once enough taps are held, the mean interval from the first tap to the
 * last becomes whole beats per minute. A long pause clears the window before the new tap is
 * stored, and reset empties it on demand.
 */
#include "core/timing/tap_tempo_detector.h"

#include <cmath>
#include <limits>

namespace orvanta {

std::chrono::microseconds SystemTapTempoClock::now() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

TapTempoDetector::TapTempoDetector(std::shared_ptr<const TapTempoClock> clock) : clock_(std::move(clock)) {}

std::optional<TapTempoResult> TapTempoDetector::registerTap() {
    const auto t = clock_->now();
    // The gap is measured to the previous tap before the new one is stored, so the tap after a
    // long pause becomes the first of a new series.
    if (!tapTimes_.empty() && t - tapTimes_.back() >= seriesTimeout) tapTimes_.clear();
    tapTimes_.push_back(t);
    if (tapTimes_.size() > maxTaps) tapTimes_.pop_front();
    if (tapTimes_.size() < minTapsForResult) return std::nullopt;

    const auto span = (tapTimes_.back() - tapTimes_.front()).count();
    // A clock that stood still or went backwards gives no tempo rather than a division by zero.
    if (span <= 0) return std::nullopt;
    // The mean is taken over size minus 1 intervals. Example: 4 taps spanning 1,500,000 µs give
    // 500,000 µs each, and 60,000,000 / 500,000 = 120 bpm.
    const double meanInterval = static_cast<double>(span) / static_cast<double>(tapTimes_.size() - 1);
    const double bpm = std::round(60'000'000.0 / meanInterval);
    // A tiny span can push the tempo past the int range; that gives no result instead of an
    // overflowing cast.
    if (bpm > std::numeric_limits<int>::max()) return std::nullopt;
    return TapTempoResult{static_cast<int>(bpm)};
}

void TapTempoDetector::reset() { tapTimes_.clear(); }

}  // namespace orvanta
