/*
 * Checks that SetlistTransitionStepRunner turns each step type into its matching action and
 * refuses steps whose value or cue does not fit that type. The local helper builds every step with
 * the id step-1, which the missing-cue message quotes.
 */
#include "core/timing/setlist_transition_step_runner.h"
#include "core/errors/orvanta_error.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace std::chrono;

namespace {
SetlistTransitionStep step(SetlistTransitionStepType type, int value, std::optional<AudioCue> cue = std::nullopt) {
    return SetlistTransitionStep{"step-1", type, value, std::move(cue)};
}
}  // namespace

TEST(SetlistTransitionStepRunner, ResolvesEachKindOfStep) {
    // resolveAction can be called on a const runner.
    const SetlistTransitionStepRunner runner;
    AudioCue cue;
    cue.type = AudioCueType::highPulse;
    cue.volumePercent = 80;
    struct Case { SetlistTransitionStep step; SetlistTransitionAction action; };
    // How the value is read depends on the type: count-in steps pass it through as bars, pause
    // timers read it as seconds with zero allowed, and the manual step's 17 is not carried into
    // its action.
    const std::vector<Case> cases{
        {step(SetlistTransitionStepType::countInBars, 2), CountInBarsAction{2}},
        {step(SetlistTransitionStepType::pauseTimer, 0), PauseTimerAction{0s}},
        {step(SetlistTransitionStepType::pauseTimer, 90), PauseTimerAction{90s}},
        {step(SetlistTransitionStepType::manual, 17), ManualWaitAction{}},
        {step(SetlistTransitionStepType::audio, 5, cue), AudioCueAction{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step.value);
        EXPECT_EQ(runner.resolveAction(c.step), c.action);
    }
}

TEST(SetlistTransitionStepRunner, RefusesStepsWithBadValues) {
    struct Case { SetlistTransitionStep step; const char* text; };
    // The audio step has a valid-looking value but no cue, so the cue check fails, and its message
    // quotes the step id rather than the value.
    const std::vector<Case> cases{
        {step(SetlistTransitionStepType::countInBars, 0), "step.value: count-in bars must be at least 1 (value: 0)"},
        {step(SetlistTransitionStepType::pauseTimer, -1), "step.value: pause timer must not be negative (value: -1)"},
        {step(SetlistTransitionStepType::audio, 0),
         "step.audioCue: audio transition steps require an audio cue (value: step-1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            SetlistTransitionStepRunner().resolveAction(c.step);
            ADD_FAILURE() << "no error";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.text(), c.text);
        }
    }
}
