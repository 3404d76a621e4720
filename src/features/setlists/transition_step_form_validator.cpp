#include "features/setlists/transition_step_form_validator.h"

#include "core/validation/setlist_write_validator.h"
#include "core/validation/whole_number.h"

namespace orvanta {

namespace {

std::optional<QString> optionalTrimmed(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

}  // namespace

std::optional<QString> TransitionStepFormValidator::validateValue(const QString& text) {
    const auto value = parseWholeNumber(text);
    if (!value) return QStringLiteral("Enter a whole number");
    if (*value < 1) return QStringLiteral("Must be at least 1");
    if (*value > SetlistWriteValidator::maxCountInBars)
        return QStringLiteral("Must be at most %1").arg(SetlistWriteValidator::maxCountInBars);
    return std::nullopt;
}

std::optional<QString> TransitionStepFormValidator::validatePauseMinutes(const QString& text) {
    const auto minutes = parseWholeNumber(text);
    if (!minutes || *minutes < 0) return QStringLiteral("Enter 0 or more");
    if (*minutes > maxPauseMinutes) return QStringLiteral("Must be at most %1").arg(maxPauseMinutes);
    return std::nullopt;
}

std::optional<QString> TransitionStepFormValidator::validatePauseSeconds(const QString& secondsText,
                                                                          const QString& minutesText) {
    const auto seconds = parseWholeNumber(secondsText);
    if (!seconds || *seconds < 0 || *seconds > 59) return QStringLiteral("0\u201359");
    if (*seconds == 0 && parseWholeNumber(minutesText).value_or(0) == 0) return QStringLiteral("Must be > 0");
    return std::nullopt;
}

std::optional<QString> TransitionStepFormValidator::validateVoiceText(const QString& text) {
    if (text.trimmed().isEmpty()) return QStringLiteral("Voice text is required");
    return std::nullopt;
}

TransitionStepFieldErrors TransitionStepFormValidator::check(const TransitionStepDialogState& state) {
    TransitionStepFieldErrors errors;
    switch (state.type) {
    case SetlistTransitionStepType::countInBars: errors.value = validateValue(state.valueText); break;
    case SetlistTransitionStepType::pauseTimer:
        errors.pauseMinutes = validatePauseMinutes(state.pauseMinutesText);
        errors.pauseSeconds = validatePauseSeconds(state.pauseSecondsText, state.pauseMinutesText);
        break;
    case SetlistTransitionStepType::manual: break;
    case SetlistTransitionStepType::audio:
        if (state.audioCueType == AudioCueType::voice) errors.voiceText = validateVoiceText(state.voiceText);
        break;
    }
    return errors;
}

std::optional<SetlistTransitionStep> TransitionStepFormValidator::build(
    const TransitionStepDialogState& state, const std::optional<SetlistTransitionStep>& initial,
    const StepFactory& createStep) {
    if (check(state).any() || state.customFileMissing()) return std::nullopt;
    int value = 0;
    if (state.type == SetlistTransitionStepType::countInBars) {
        value = static_cast<int>(*parseWholeNumber(state.valueText));
    } else if (state.type == SetlistTransitionStepType::pauseTimer) {
        value = static_cast<int>(*parseWholeNumber(state.pauseMinutesText) * 60 +
                                 *parseWholeNumber(state.pauseSecondsText));
    }
    std::optional<AudioCue> cue;
    if (state.type == SetlistTransitionStepType::audio) {
        const bool voice = state.audioCueType == AudioCueType::voice;
        const bool file = state.audioCueType == AudioCueType::customFile;
        cue = AudioCue{
            .type = state.audioCueType,
            .voiceText = voice ? std::optional(state.voiceText.trimmed()) : std::nullopt,
            .voiceIdentifier = voice ? state.selectedVoiceIdentifier : std::nullopt,
            .customFilePath = file ? std::optional(state.customFilePath.trimmed()) : std::nullopt,
            .customFileDisplayName = file ? optionalTrimmed(state.customFileDisplayName) : std::nullopt,
            .volumePercent = initial && initial->audioCue ? initial->audioCue->volumePercent : 100,
        };
    }
    if (!initial) return createStep(state.type, value, std::move(cue));
    return SetlistTransitionStep{initial->id, state.type, value, std::move(cue)};
}

}  // namespace orvanta
