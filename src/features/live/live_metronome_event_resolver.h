#pragma once

#include "core/domain/interval_settings.h"
#include "features/live/live_event.h"

#include <optional>

namespace orvanta {

// The practice metronome's events: with a tempo step, one coming event for the tempo the next step sets.
class LiveMetronomeEventResolver {
public:
    // Nothing without settings or with the step off; else no current events and one next
    // IntervalStepEvent of bpm + step limited to 20..320 (in 64 bits, so any step is safe).
    LiveEventPair resolve(int bpm, const std::optional<IntervalSettings>& settings) const;
};

// The tempo of the next interval step.
int steppedBpm(int bpm, int step);

}  // namespace orvanta
