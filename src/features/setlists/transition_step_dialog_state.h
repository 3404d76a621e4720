#pragma once

#include "core/domain/setlist_transition_step.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvanta {

// The messages under the step dialog's fields, set when Save finds a field at fault.
struct TransitionStepFieldErrors {
    std::optional<QString> value;
    std::optional<QString> pauseMinutes;
    std::optional<QString> pauseSeconds;
    std::optional<QString> voiceText;

    bool any() const { return value || pauseMinutes || pauseSeconds || voiceText; }
    friend bool operator==(const TransitionStepFieldErrors&, const TransitionStepFieldErrors&) = default;
};

// What the transition step dialog shows besides its cue (the cue part is CueEditorState); the
// dialog's model replaces it whole on every change.
struct TransitionStepDialogState {
    SetlistTransitionStepType type = SetlistTransitionStepType::countInBars;
    AudioCueType audioCueType = AudioCueType::highPulse;
    QString valueText = QStringLiteral("1");
    QString pauseMinutesText = QStringLiteral("0");
    QString pauseSecondsText = QStringLiteral("0");
    TransitionStepFieldErrors errors;

    // The start values: the edited step's, or those of a new count-in step of 1 bar.
    static TransitionStepDialogState start(const std::optional<SetlistTransitionStep>& initial);

    bool isCustomFileCue() const {
        return type == SetlistTransitionStepType::audio && audioCueType == AudioCueType::customFile;
    }

    friend bool operator==(const TransitionStepDialogState&, const TransitionStepDialogState&) = default;
};

}  // namespace orvanta
