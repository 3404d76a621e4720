#pragma once

#include "core/domain/setlist_transition_step.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvanta {

// One slot of a setlist; the same song may stand in several slots.
struct SetlistItem {
    QString id;
    QString songId;     // not guaranteed to name an existing song
    QString songTitle;  // copied when the slot was added
    bool playbackEnabled = true;  // a disabled slot is skipped with its transition steps
    bool playAttachedAudio = true;
    std::vector<SetlistTransitionStep> transitionSteps;  // run in order before the song

    struct Changes {
        std::optional<bool> playbackEnabled;
        std::optional<bool> playAttachedAudio;
        std::optional<std::vector<SetlistTransitionStep>> transitionSteps;
    };
    // id, songId and songTitle always keep their values.
    SetlistItem copyWith(const Changes& changes) const;

    friend bool operator==(const SetlistItem&, const SetlistItem&) = default;
};

}  // namespace orvanta
