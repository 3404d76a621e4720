#pragma once

#include "core/domain/setlist_transition_step.h"
#include "core/domain/text_to_speech_voice.h"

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

// Everything the transition step dialog shows; the dialog's model replaces it whole on every change.
struct TransitionStepDialogState {
    SetlistTransitionStepType type = SetlistTransitionStepType::countInBars;
    AudioCueType audioCueType = AudioCueType::highPulse;
    QString valueText = QStringLiteral("1");
    QString pauseMinutesText = QStringLiteral("0");
    QString pauseSecondsText = QStringLiteral("0");
    QString voiceText;
    QString customFilePath;         // the stored copy, held but not shown
    QString customFileDisplayName;  // shown
    std::optional<QString> selectedVoiceIdentifier;  // none: "Default"
    bool isPreviewingVoice = false;
    bool isPreviewingCustomFile = false;
    bool isLoadingVoices = true;
    std::vector<TextToSpeechVoice> availableVoices;
    std::optional<QString> voiceStatusMessage;  // shown instead of the voice chooser
    TransitionStepFieldErrors errors;

    // The start values: the edited step's, or those of a new count-in step of 1 bar.
    static TransitionStepDialogState start(const std::optional<SetlistTransitionStep>& initial);

    // A custom-file audio step without a file: shown from the start, and Save stays open.
    bool customFileMissing() const {
        return type == SetlistTransitionStepType::audio && audioCueType == AudioCueType::customFile &&
               customFilePath.trimmed().isEmpty();
    }
    bool voicePreviewEnabled() const { return !voiceText.trimmed().isEmpty() && !voiceStatusMessage; }

    friend bool operator==(const TransitionStepDialogState&, const TransitionStepDialogState&) = default;
};

}  // namespace orvanta
