/*
 * Writes samples as a 16-bit PCM WAV file in memory: a 44-byte header followed by one
 * little-endian two-byte value per sample. Bad channel counts, misaligned or NaN samples and data
 * too large for the 32-bit size fields are rejected before any byte is written.
 */
#include "core/audio/wave_file_encoder.h"

#include "core/errors/orvanta_error.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orvanta {

namespace {

constexpr std::uint64_t kHeaderBytes = 44;

// Writes exactly four characters, without the terminating zero.
void put(char*& out, const char (&text)[5]) {
    std::copy(text, text + 4, out);
    out += 4;
}

template <typename T>
void put(char*& out, T value) {
    // Through the unsigned type so the shifts are logical; an int16 of -2 becomes 0xFFFE and is
    // written as FE then FF.
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        *out++ = static_cast<char>(bits & 0xFF);
        bits = static_cast<decltype(bits)>(bits >> 8);
    }
}

}  // namespace

QByteArray WaveFileEncoder::encode(int channelCount, std::span<const float> samples) {
    if (channelCount < 1)
        throw ArgumentError("channelCount", "Rendered audio channel count must be greater than zero.", channelCount);
    if (channelCount > kMaxChannelCount)
        throw ArgumentError("channelCount",
                            QStringLiteral("Rendered audio channel count must be at most %1 for a WAV file.")
                                .arg(kMaxChannelCount),
                            channelCount);
    const std::uint64_t count = samples.size();
    // Samples are interleaved frames, so their count must be a multiple of the channel count.
    if (count % static_cast<std::uint64_t>(channelCount) != 0)
        throw ArgumentError("samples", "Rendered audio samples must align with the channel count.",
                            static_cast<qulonglong>(count));
    const std::uint64_t dataBytes = 2 * count;
    // The RIFF size field holds 36 plus the data size. For instance, 4 stereo samples give 8 data
    // bytes, a field of 44 and a 52-byte file.
    if (dataBytes + 36 > std::numeric_limits<std::uint32_t>::max())
        throw ArgumentError("samples", "Rendered audio is too long for a WAV file.", static_cast<qulonglong>(count));
    // Every sample is checked before the buffer is allocated, so a NaN never leaves a half-written
    // file.
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::isnan(samples[i]))
            throw UnimplementedError(
                QStringLiteral("Rendered audio sample %1 is not a number and cannot be written as PCM.").arg(i));

    // Left uninitialized because the header and samples below fill every byte.
    QByteArray bytes(static_cast<qsizetype>(kHeaderBytes + dataBytes), Qt::Uninitialized);
    char* out = bytes.data();
    put(out, "RIFF");
    put(out, static_cast<std::uint32_t>(dataBytes + 36));
    put(out, "WAVE");
    put(out, "fmt ");
    put(out, std::uint32_t{16});
    put(out, std::uint16_t{1});
    // In 64 bits: checked above to fit their fields.
    const auto channels = static_cast<std::uint64_t>(channelCount);
    put(out, static_cast<std::uint16_t>(channels));
    put(out, static_cast<std::uint32_t>(kSampleRate));
    put(out, static_cast<std::uint32_t>(channels * kSampleRate * 2));
    put(out, static_cast<std::uint16_t>(channels * 2));
    put(out, std::uint16_t{16});
    put(out, "data");
    put(out, static_cast<std::uint32_t>(dataBytes));
    for (const float sample : samples) put(out, toPcm16(sample));
    return bytes;
}

}  // namespace orvanta
