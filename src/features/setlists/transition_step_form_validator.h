#pragma once

#include "features/cue_editing/cue_editor_state.h"
#include "features/setlists/transition_step_dialog_state.h"

#include <functional>
#include <optional>

namespace orvanta {

// The step dialog's field checks and the step it builds. Stateless. Each check trims the text and
// gives the first message that applies, or none.
class TransitionStepFormValidator {
public:
    // The stored limits: count-in bars up to the setlist validator's maximum; minutes small enough
    // that minutes × 60 + seconds fits an int.
    static constexpr int maxPauseMinutes = 9999;

    static std::optional<QString> validateValue(const QString& text);
    static std::optional<QString> validatePauseMinutes(const QString& text);
    static std::optional<QString> validatePauseSeconds(const QString& secondsText, const QString& minutesText);
    static std::optional<QString> validateVoiceText(const QString& text);

    // The messages of the fields on show for the state's type and cue.
    static TransitionStepFieldErrors check(const TransitionStepDialogState& state, const CueEditorState& cue);
    // A custom-file audio step without a file: shown from the start, and Save stays open.
    static bool customFileMissing(const TransitionStepDialogState& state, const CueEditorState& cue) {
        return state.isCustomFileCue() && !cue.hasCustomFile();
    }

    using StepFactory = std::function<SetlistTransitionStep(SetlistTransitionStepType, int, std::optional<AudioCue>)>;
    // The step Save gives, or none while a field fails or a custom-file cue has no file. A new
    // step comes from `createStep` (a fresh id); an edited one keeps the initial step's id. The cue
    // keeps the volume the cue state started with (the edited cue's, else 100).
    static std::optional<SetlistTransitionStep> build(const TransitionStepDialogState& state, const CueEditorState& cue,
                                                      const std::optional<SetlistTransitionStep>& initial,
                                                      const StepFactory& createStep);
};

}  // namespace orvanta
