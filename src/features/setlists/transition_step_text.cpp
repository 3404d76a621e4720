/*
 * Turns a SetlistTransitionStep into the title and subtitle words of its row, with helpers for the
 * cue summary and the mm:ss pause format.
 */
#include "features/setlists/transition_step_text.h"

#include <algorithm>

namespace orvanta {

QString TransitionStepText::title(const SetlistTransitionStep& step) { return displayLabel(step.type); }

QString TransitionStepText::subtitle(const SetlistTransitionStep& step) {
    switch (step.type) {
    case SetlistTransitionStepType::countInBars: return QStringLiteral("%1 bars").arg(step.value);
    case SetlistTransitionStepType::pauseTimer: return formatPauseTimer(step.value);
    case SetlistTransitionStepType::manual: return QStringLiteral("Wait for manual continue");
    case SetlistTransitionStepType::audio: return audioCueSummary(step.audioCue);
    }
    // Reached only when the type holds a value outside the enumerators; it gives an empty string.
    return {};
}

QString TransitionStepText::audioCueSummary(const std::optional<AudioCue>& cue) {
    if (!cue) return QStringLiteral("No audio cue");
    switch (cue->type) {
    case AudioCueType::voice: return QStringLiteral("Voice: ") + cue->voiceText.value_or(QString());
    case AudioCueType::customFile: {
        const QString name = cue->customFileDisplayName.value_or(QString());
        // An empty or absent display name falls back to the stored path, which is itself empty
        // when absent.
        return QStringLiteral("Custom file: ") + (name.isEmpty() ? cue->customFilePath.value_or(QString()) : name);
    }
    default: return displayLabel(cue->type);
    }
}

QString TransitionStepText::formatPauseTimer(int seconds) {
    // Negative seconds show as 00:00; the width of 2 pads with zeros but never truncates, so 6000
    // gives 100:00.
    const int clamped = std::max(0, seconds);
    return QStringLiteral("%1:%2").arg(clamped / 60, 2, 10, QChar(u'0')).arg(clamped % 60, 2, 10, QChar(u'0'));
}

}  // namespace orvanta
