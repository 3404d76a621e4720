#pragma once

#include "core/domain/setlist_transition_step.h"

#include <QString>

#include <optional>

namespace orvanta {

// The words a transition step row shows.
struct TransitionStepText {
    // "Count-in bars", "Pause timer", "Manual wait", "Audio cue".
    static QString title(const SetlistTransitionStep& step);
    // "<n> bars", "mm:ss", "Wait for manual continue", or the cue summary.
    static QString subtitle(const SetlistTransitionStep& step);
    // The cue's sound in words: a tone's name, "Voice: <text>", "Custom file: <name or path>",
    // or "No audio cue".
    static QString audioCueSummary(const std::optional<AudioCue>& cue);
    // Whole minutes padded to two digits or more, a colon, seconds padded to two: 75 -> "01:15",
    // 6000 -> "100:00".
    static QString formatPauseTimer(int seconds);
};

}  // namespace orvanta
