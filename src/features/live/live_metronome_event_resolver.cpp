/*
 * Computes the practice metronome's next-step tempo and wraps it as the single coming event.
 */
#include "features/live/live_metronome_event_resolver.h"

#include <algorithm>
#include <cstdint>

namespace orvanta {

int steppedBpm(int bpm, int step) {
    // Example: bpm 310 with step 25 gives 335, clamped to 320.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{bpm} + step, 20, 320));
}

LiveEventPair LiveMetronomeEventResolver::resolve(int bpm, const std::optional<IntervalSettings>& settings) const {
    if (!settings || !settings->bpmStepEnabled) return {};
    return {LiveEventList(), LiveEventList({IntervalStepEvent{std::nullopt, steppedBpm(bpm, settings->bpmStep)}})};
}

}  // namespace orvanta
