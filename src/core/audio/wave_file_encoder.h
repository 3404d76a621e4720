#pragma once

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace orvanta {

// Writes 16-bit PCM WAV bytes at 44,100 Hz from interleaved float samples: a 44-byte
// header (RIFF, "fmt " and "data" chunks, little-endian) and nothing else, the one WAV
// layout the system writes. Stateless.
class WaveFileEncoder {
public:
    static constexpr int kSampleRate = 44100;
    // The block align field (2 bytes per channel) is 16 bits wide.
    static constexpr int kMaxChannelCount = 32767;

    // Throws ArgumentError for a channel count below 1 or above kMaxChannelCount, for samples that do not fill
    // whole frames, and for more data than a WAV file can hold (4 GiB); UnimplementedError
    // for a sample that is not a number. Nothing is written then.
    static QByteArray encode(int channelCount, std::span<const float> samples);

    // The 16-bit value of a sample: clamped to -1..1; -1 is -32768, everything else
    // v * 32767 rounded half away from zero; not a number gives 0. Inline and without branches, so
    // a loop over a long mix vectorises: adding ±0.5 to the scaled value is exact in double for
    // every float, so truncating the sum rounds exactly as std::lround does (checked for all 2^32
    // bit patterns).
    static qint16 toPcm16(float sample) {
        const float clamped = std::clamp(sample, -1.0f, 1.0f);
        const double scaled = std::isnan(clamped) ? 0.0 : static_cast<double>(clamped) * 32767.0;
        const auto rounded = static_cast<std::int32_t>(scaled + std::copysign(0.5, scaled));
        return clamped == -1.0f ? std::numeric_limits<qint16>::min() : static_cast<qint16>(rounded);
    }
};

}  // namespace orvanta
