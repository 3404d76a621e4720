/*
 * Checks the step dialog's text fields and, once all of them pass, turns the dialog state and the
 * cue state into a SetlistTransitionStep. check picks the validators that match the chosen type.
 * build runs check again itself, so it only parses text that has already passed.
 */
#include "features/setlists/transition_step_form_validator.h"

#include "core/validation/setlist_write_validator.h"
#include "core/validation/whole_number.h"

namespace orvanta {

std::optional<QString> TransitionStepFormValidator::validateValue(const QString& text) {
    const auto value = parseWholeNumber(text);
    if (!value) return QStringLiteral("Enter a whole number");
    if (*value < 1) return QStringLiteral("Must be at least 1");
    // The upper bound is the same maximum that SetlistWriteValidator holds for count-in bars.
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
    // Zero seconds fail only when the minutes are also zero or unparseable (value_or(0)), so 0:00
    // is refused and 2:00 passes; unparseable minutes also get their own message from
    // validatePauseMinutes.
    if (*seconds == 0 && parseWholeNumber(minutesText).value_or(0) == 0) return QStringLiteral("Must be > 0");
    return std::nullopt;
}

std::optional<QString> TransitionStepFormValidator::validateVoiceText(const QString& text) {
    if (text.trimmed().isEmpty()) return QStringLiteral("Voice text is required");
    return std::nullopt;
}

TransitionStepFieldErrors TransitionStepFormValidator::check(const TransitionStepDialogState& state,
                                                             const CueEditorState& cue) {
    TransitionStepFieldErrors errors;
    switch (state.type) {
    case SetlistTransitionStepType::countInBars: errors.value = validateValue(state.valueText); break;
    case SetlistTransitionStepType::pauseTimer:
        errors.pauseMinutes = validatePauseMinutes(state.pauseMinutesText);
        errors.pauseSeconds = validatePauseSeconds(state.pauseSecondsText, state.pauseMinutesText);
        break;
    // A manual wait has no fields to check, so its errors stay empty.
    case SetlistTransitionStepType::manual: break;
    case SetlistTransitionStepType::audio:
        // Only a voice cue has a text field; a missing custom file is reported by
        // customFileMissing, not here.
        if (state.audioCueType == AudioCueType::voice) errors.voiceText = validateVoiceText(cue.voiceText);
        break;
    }
    return errors;
}

std::optional<SetlistTransitionStep> TransitionStepFormValidator::build(
    const TransitionStepDialogState& state, const CueEditorState& cue,
    const std::optional<SetlistTransitionStep>& initial, const StepFactory& createStep) {
    if (check(state, cue).any() || customFileMissing(state, cue)) return std::nullopt;
    // Manual and audio steps carry a value of 0.
    int value = 0;
    if (state.type == SetlistTransitionStepType::countInBars) {
        // The dereference relies on check having passed above, which means the text parses.
        value = static_cast<int>(*parseWholeNumber(state.valueText));
    } else if (state.type == SetlistTransitionStepType::pauseTimer) {
        // Minutes and seconds fold into seconds, so 2 and 30 give 150; maxPauseMinutes keeps the
        // product within an int.
        value = static_cast<int>(*parseWholeNumber(state.pauseMinutesText) * 60 +
                                 *parseWholeNumber(state.pauseSecondsText));
    }
    std::optional<AudioCue> audioCue;
    if (state.type == SetlistTransitionStepType::audio) audioCue = cue.build(state.audioCueType);
    if (!initial) return createStep(state.type, value, std::move(audioCue));
    return SetlistTransitionStep{initial->id, state.type, value, std::move(audioCue)};
}

}  // namespace orvanta
