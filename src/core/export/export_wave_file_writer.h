#pragma once

#include "core/export/export_cancellation.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>

namespace orvanta {

// Writes interleaved float samples as a 16-bit PCM WAV file at 44,100 Hz, block by block,
// with the same bytes as WaveFileEncoder::encode (and its sample conversion) but without a
// whole-file byte buffer, so an hour of audio needs no extra 635 MB.
// Every write, the flush and the close are checked; a failure throws IoError with the file
// system's message and removes the partial file. Runs on a worker thread.
class ExportWaveFileWriter {
public:
    // The RIFF sizes are 32-bit: the data chunk may hold at most this many bytes.
    static constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

    // The file's size for that many samples: 44 + 2 x samples.
    static std::uint64_t fileSizeFor(std::uint64_t sampleCount) { return 44 + 2 * sampleCount; }

    // Raises the encoder's argument errors for a bad channel count or alignment, and a
    // StateError when the data would not fit a WAV file's 32-bit sizes.
    static void validate(int channelCount, std::uint64_t sampleCount);

    // Returns the number of bytes written. Stops with StateError "MP3 export was cancelled."
    // when the token is cancelled between blocks.
    static std::uint64_t write(const QString& path, int channelCount, std::span<const float> samples,
                               const std::shared_ptr<ExportCancellation>& cancellation = {});
};

}  // namespace orvanta
