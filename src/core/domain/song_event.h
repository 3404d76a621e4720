#pragma once

#include "core/domain/audio_cue.h"

#include <QString>

#include <optional>

namespace orvanta {

// A labelled marker shown at a bar, optionally sounding a cue some played bars before it.
struct SongEvent {
    QString id;
    int barIndex = 1;  // relative to the ending for an ending's event
    QString label;
    std::optional<AudioCue> audioCue;
    int audioCueBarsBefore = 0;  // 0 = the cue sounds at the bar itself

    friend bool operator==(const SongEvent&, const SongEvent&) = default;
};

}  // namespace orvanta
