#pragma once

#include "core/domain/setlist_transition_step.h"

#include <chrono>
#include <memory>
#include <variant>

namespace orvanta {

// Play that many count-in bars before the song.
struct CountInBarsAction {
    int bars = 1;
    friend bool operator==(const CountInBarsAction&, const CountInBarsAction&) = default;
};

// Wait that long.
struct PauseTimerAction {
    std::chrono::microseconds duration{0};
    friend bool operator==(const PauseTimerAction&, const PauseTimerAction&) = default;
};

// Wait until the user continues.
struct ManualWaitAction {
    friend bool operator==(const ManualWaitAction&, const ManualWaitAction&) = default;
};

// Play the step's audio cue; the cue itself stays on the step.
struct AudioCueAction {
    friend bool operator==(const AudioCueAction&, const AudioCueAction&) = default;
};

using SetlistTransitionAction = std::variant<CountInBarsAction, PauseTimerAction, ManualWaitAction, AudioCueAction>;

// Turns one transition step into the action it stands for, checking its value. Stateless.
class SetlistTransitionStepRunner {
public:
    SetlistTransitionAction resolveAction(const SetlistTransitionStep& step) const;
};

}  // namespace orvanta
