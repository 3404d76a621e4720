#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <optional>

namespace orvanta {

// The time of a tap, in microseconds on a monotonic clock.
class TapTempoClock {
public:
    virtual ~TapTempoClock() = default;
    virtual std::chrono::microseconds now() const = 0;
};

// Reads the monotonic clock, so a change of the wall clock between taps never moves the tempo.
class SystemTapTempoClock final : public TapTempoClock {
public:
    std::chrono::microseconds now() const override;
};

struct TapTempoResult {
    // Whole beats per minute, not clamped to the tempo range: the caller applies its limits.
    int bpm = 0;
    friend bool operator==(const TapTempoResult&, const TapTempoResult&) = default;
};

// Turns a series of taps into a tempo: the mean over the last up to seven intervals.
// A pause of 4 s or more before a tap starts a new series.
class TapTempoDetector {
public:
    static constexpr std::size_t maxTaps = 8;
    static constexpr std::size_t minTapsForResult = 4;
    static constexpr std::chrono::microseconds seriesTimeout{4'000'000};

    explicit TapTempoDetector(std::shared_ptr<const TapTempoClock> clock = std::make_shared<SystemTapTempoClock>());

    std::optional<TapTempoResult> registerTap();
    void reset();
    int tapCount() const { return static_cast<int>(tapTimes_.size()); }

private:
    std::shared_ptr<const TapTempoClock> clock_;
    std::deque<std::chrono::microseconds> tapTimes_;
};

}  // namespace orvanta
