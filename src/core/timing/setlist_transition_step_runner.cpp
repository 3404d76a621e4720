/*
 * Maps each step type to its action variant and rejects out-of-range values with ArgumentError,
 * which carries the offending value.
 */
#include "core/timing/setlist_transition_step_runner.h"

#include "core/errors/orvanta_error.h"

namespace orvanta {

SetlistTransitionAction SetlistTransitionStepRunner::resolveAction(const SetlistTransitionStep& step) const {
    switch (step.type) {
        case SetlistTransitionStepType::countInBars:
            if (step.value < 1) {
                throw ArgumentError(QStringLiteral("step.value"), QStringLiteral("count-in bars must be at least 1"),
                                    step.value);
            }
            return CountInBarsAction{step.value};
        case SetlistTransitionStepType::pauseTimer:
            if (step.value < 0) {
                throw ArgumentError(QStringLiteral("step.value"), QStringLiteral("pause timer must not be negative"),
                                    step.value);
            }
            // The value counts whole seconds, widened to microseconds, so 3 gives 3,000,000 µs. A
            // value of 0 is allowed and gives an immediate continue.
            return PauseTimerAction{std::chrono::seconds(step.value)};
        case SetlistTransitionStepType::manual:
            return ManualWaitAction{};
        case SetlistTransitionStepType::audio:
            if (!step.audioCue) {
                throw ArgumentError(QStringLiteral("step.audioCue"),
                                    QStringLiteral("audio transition steps require an audio cue"), step.id);
            }
            return AudioCueAction{};
    }
    // Reached only when step.type holds a value outside the four enumerators.
    throw StateError(QStringLiteral("Unknown transition step type."));
}

}  // namespace orvanta
