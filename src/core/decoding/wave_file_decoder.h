#pragma once

#include "core/domain/export_audio_clip.h"

#include <QByteArray>

namespace orvanta {

// Decodes the bytes of a whole RIFF/WAVE file, 16-bit PCM or 32-bit IEEE float, into a clip
// at the file's own rate and channel count (no resampling). Synchronous, pure and safe on any
// thread. Every file it does not accept raises an ArgumentError naming the field at fault; the
// walk over chunks checks each chunk against the bytes present, so no header can make it read
// out of bounds or allocate more than the file holds.
class WaveFileDecoder {
public:
    ExportAudioClip decode(const QByteArray& bytes) const;
};

}  // namespace orvanta
