#pragma once

#include "core/domain/audio_cue.h"

#include <QString>

namespace orvanta {

// One cue that sounds when a played bar starts.
struct SongBeatmapAudioCueTrigger {
    QString sourceEventId;
    QString sourceBarLabel;  // label of the event's own played bar, not of the bar the trigger sits on
    QString label;           // the event's label
    AudioCue audioCue;

    friend bool operator==(const SongBeatmapAudioCueTrigger&, const SongBeatmapAudioCueTrigger&) = default;
};

}  // namespace orvanta
