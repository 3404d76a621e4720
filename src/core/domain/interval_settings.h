#pragma once

#include <chrono>
#include <optional>

namespace orvanta {

// Interval training of the practice metronome.
struct IntervalSettings {
    std::chrono::microseconds interval{0};  // length of one interval
    bool bpmStepEnabled = false;            // raise the tempo at each interval
    int bpmStep = 0;                        // BPM added at each interval when enabled
    std::optional<std::chrono::microseconds> maxDuration;  // total time, then stop; absent = no limit

    friend bool operator==(const IntervalSettings&, const IntervalSettings&) = default;
};

}  // namespace orvanta
