#pragma once

#include "core/domain/accent_level.h"
#include "core/domain/subdivision.h"

#include <chrono>
#include <optional>
#include <vector>

namespace orvanta {

// The click settings of one bar.
struct MetronomeClickEngineConfig {
    int bpm = 120;         // whole beats per minute, at least 1
    int beatsPerBar = 4;   // at least 1
    int beatUnit = 4;      // note value of one beat (4 = quarter), at least 1
    Subdivision subdivision = Subdivision::one;
    std::vector<AccentLevel> accents;  // one per beat from beat 1; may be shorter or longer than the bar

    int pulseCount() const { return orvanta::pulseCount(subdivision); }

    struct Changes {
        std::optional<int> bpm;
        std::optional<int> beatsPerBar;
        std::optional<int> beatUnit;
        std::optional<Subdivision> subdivision;
        std::optional<std::vector<AccentLevel>> accents;
    };
    MetronomeClickEngineConfig copyWith(const Changes& changes) const {
        return {changes.bpm.value_or(bpm), changes.beatsPerBar.value_or(beatsPerBar),
                changes.beatUnit.value_or(beatUnit), changes.subdivision.value_or(subdivision),
                changes.accents.value_or(accents)};
    }
    friend bool operator==(const MetronomeClickEngineConfig&, const MetronomeClickEngineConfig&) = default;
};

// Raises ArgumentError "config.bpm" / "config.beatsPerBar" / "config.beatUnit": "must be at least 1",
// checked in that order.
void validateClickConfig(const MetronomeClickEngineConfig& config);

// Time from one pulse to the next, in whole microseconds:
// (60 / bpm) x (4 / beatUnit) / pulses per beat x 1,000,000 in double precision, rounded half away from 0.
std::chrono::microseconds pulseInterval(const MetronomeClickEngineConfig& config);

}  // namespace orvanta
