/*
 * Validates a setlist: a non-blank title, then every transition step of every item in list order.
 * Each step's value is checked according to its type. Audio cues are tied to the audio type in
 * both directions: audio steps must carry a cue, and no other step type may.
 */
#include "core/validation/setlist_write_validator.h"

#include "core/errors/orvanta_error.h"
#include "core/validation/audio_cue_validation.h"
#include "core/validation/validation_helpers.h"

namespace orvanta {

namespace {

using H = ValidationHelpers;

void validateStep(const SetlistTransitionStep& step) {
    const QString valueName = QStringLiteral("SetlistTransitionStep.value");
    const QString cueName = QStringLiteral("SetlistTransitionStep.audioCue");
    switch (step.type) {
    case SetlistTransitionStepType::countInBars:
        // Count-in bars accept 1 through maxCountInBars, so both 0 and 1000 fail.
        H::requireMinimum(valueName, 1, step.value, QStringLiteral("count-in bars must be at least 1."));
        if (step.value > SetlistWriteValidator::maxCountInBars)
            throw ArgumentError(valueName,
                                QStringLiteral("count-in bars must be at most %1.").arg(SetlistWriteValidator::maxCountInBars),
                                step.value);
        break;
    case SetlistTransitionStepType::pauseTimer:
        // A pause of 0 is accepted and no upper bound applies.
        H::requireMinimum(valueName, 0, step.value, QStringLiteral("pause timer must not be negative."));
        break;
    // Manual and audio steps ignore the value, so any number passes for them.
    case SetlistTransitionStepType::manual:
    case SetlistTransitionStepType::audio:
        break;
    }
    if (step.type == SetlistTransitionStepType::audio) {
        // With no cue to show, the step's id becomes the error's value.
        if (!step.audioCue) throw ArgumentError(cueName, QStringLiteral("audio transition steps require an audio cue."), step.id);
        validateAudioCue(*step.audioCue);
    } else if (step.audioCue) {
        throw ArgumentError(cueName, QStringLiteral("Only audio transition steps may define an audio cue."), step.id);
    }
}

}  // namespace

void SetlistWriteValidator::validate(const Setlist& setlist) const {
    H::requireText(QStringLiteral("Setlist.title"),
                   QStringLiteral("Setlist.title must contain at least 1 non-whitespace character."), setlist.title);
    for (const auto& item : setlist.items)
        for (const auto& step : item.transitionSteps) validateStep(step);
}

}  // namespace orvanta
