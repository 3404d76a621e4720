#pragma once

#include "core/domain/audio_cue.h"

namespace orvanta {

// The cue checks shared by song events, ending events and setlist transition steps.
void validateAudioCue(const AudioCue& cue);

}  // namespace orvanta
