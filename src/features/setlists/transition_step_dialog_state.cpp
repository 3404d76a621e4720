/*
 * Builds the step dialog's start state from an optional edited step; with no step, the struct's
 * defaults stand.
 */
#include "features/setlists/transition_step_dialog_state.h"

namespace orvanta {

TransitionStepDialogState TransitionStepDialogState::start(const std::optional<SetlistTransitionStep>& initial) {
    TransitionStepDialogState state;
    if (!initial) return state;
    state.type = initial->type;
    state.valueText = QString::number(initial->value);
    if (initial->type == SetlistTransitionStepType::pauseTimer) {
        // Whole minutes rounded down, also for a (refused) negative value.
        const int minutes = initial->value >= 0 ? initial->value / 60 : -((-initial->value + 59) / 60);
        state.pauseMinutesText = QString::number(minutes);
        // Seconds are what remains after the floored minutes, so 75 gives 1 and 15, and -30 gives
        // -1 and 30.
        state.pauseSecondsText = QString::number(initial->value - minutes * 60);
    }
    if (initial->audioCue) state.audioCueType = initial->audioCue->type;
    return state;
}

}  // namespace orvanta
