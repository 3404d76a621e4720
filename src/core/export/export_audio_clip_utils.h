#pragma once

#include "core/domain/export_audio_clip.h"

namespace orvanta {

// A stereo clip is returned as it is; a mono clip becomes stereo with each sample on both
// channels. Any other channel count raises ArgumentError on "channelCount".
ExportAudioClip ensureStereo(const ExportAudioClip& clip);

// A clip at 44,100 Hz is returned as it is; any other rate is converted to 44,100 Hz by
// linear interpolation (floor(F / d) frames with d = rate / 44,100).
ExportAudioClip resampleClip(const ExportAudioClip& clip);

}  // namespace orvanta
