/*
 * Parses a whole RIFF/WAVE byte array into a float clip. decode checks the RIFF and WAVE tags,
 * then finds the fmt chunk to read the format, channel count, rate and bit depth. It then finds
 * the data chunk and converts each sample. findChunk restarts its walk at byte 12 for each chunk
 * it is asked for, and its bounds check lets decode read the fields and samples without checking
 * them again.
 */
#include "core/decoding/wave_file_decoder.h"

#include "core/decoding/little_endian.h"
#include "core/errors/orvanta_error.h"

#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace orvanta {
namespace {

using bytes::le16;
using bytes::le32;

// Values of the fmt chunk's first field for integer PCM and for IEEE float.
constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kFloatFormat = 3;

// The byte offset where a chunk's payload starts, and its declared length in bytes.
struct Chunk {
    qsizetype payloadOffset;
    std::uint32_t length;
};

// Turns a four-byte tag into Latin-1 text for error messages.
QString fourCharacters(const unsigned char* p) { return QString::fromLatin1(reinterpret_cast<const char*>(p), 4); }

void expectTag(const unsigned char* p, const char* expected, const QString& name) {
    if (std::memcmp(p, expected, 4) == 0) return;
    throw ArgumentError(name, QStringLiteral("%1 must equal \"%2\".").arg(name, QString::fromLatin1(expected)),
                        fourCharacters(p));
}

// Walks the chunks from byte 12; every chunk met must fit in the bytes present.
Chunk findChunk(const QByteArray& data, const char* id, const QString& label) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    const qint64 size = data.size();
    // Byte 12 is just past the RIFF tag, the size and the WAVE tag.
    qint64 position = 12;
    while (position + 8 <= size) {
        const std::uint32_t length = le32(p + position + 4);
        // The sum is taken in 64 bits so a length near 4 GiB cannot wrap. Any chunk that overruns
        // the bytes is an error, even one that is not the chunk sought.
        if (position + 8 + static_cast<qint64>(length) > size)
            throw ArgumentError(label,
                                QStringLiteral("Wave chunk \"%1\" exceeds the available payload.")
                                    .arg(fourCharacters(p + position)),
                                length);
        if (std::memcmp(p + position, id, 4) == 0) return {static_cast<qsizetype>(position + 8), length};
        // An odd-length payload is followed by a pad byte. A chunk of length 5 at offset 36 puts
        // the next header at 36 + 8 + 5 + 1 = 50.
        position += 8 + static_cast<qint64>(length) + (length & 1u);
    }
    // Fewer than 8 bytes left means no more headers, so the chunk is absent and trailing bytes are
    // ignored.
    throw ArgumentError(label, QStringLiteral("%1 is missing.").arg(label), QString::fromLatin1(id));
}

}  // namespace

ExportAudioClip WaveFileDecoder::decode(const QByteArray& data) const {
    // Fewer than 12 bytes cannot hold the two tags that expectTag reads next.
    if (data.size() < 12)
        throw ArgumentError("bytes.length", "Wave data must include the RIFF header.", static_cast<qint64>(data.size()));
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    expectTag(p, "RIFF", QStringLiteral("RIFF chunk"));
    // The RIFF size field is never read; the walk bounds itself by the array's real size.
    expectTag(p + 8, "WAVE", QStringLiteral("WAVE format"));

    const Chunk fmt = findChunk(data, "fmt ", QStringLiteral("fmt chunk"));
    // Sixteen bytes reach bitsPerSample at offset 14, the last fmt field read here.
    if (fmt.length < 16)
        throw ArgumentError("fmt chunk length", "fmt chunk must be at least 16 bytes long.", fmt.length);
    const unsigned char* format = p + fmt.payloadOffset;
    const std::uint16_t audioFormat = le16(format);
    if (audioFormat != kPcmFormat && audioFormat != kFloatFormat)
        throw ArgumentError("audioFormat", "Only PCM and IEEE float wave files are supported.", audioFormat);
    const std::uint16_t channelCount = le16(format + 2);
    if (channelCount == 0)
        throw ArgumentError("channelCount", "Wave channel count must be greater than zero.", channelCount);
    const std::uint32_t sampleRate = le32(format + 4);
    if (sampleRate == 0) throw ArgumentError("sampleRate", "Wave sample rate must be greater than zero.", sampleRate);
    // The clip's rate is an int: a larger value cannot be any real file.
    if (sampleRate > static_cast<std::uint32_t>(INT_MAX))
        throw ArgumentError("sampleRate", "Wave sample rate is out of range.", sampleRate);
    // The fields at offsets 8 and 12 are not read, so values there that disagree with the rest are
    // accepted.
    const std::uint16_t bitsPerSample = le16(format + 14);
    const bool isFloat = audioFormat == kFloatFormat;
    if (isFloat && bitsPerSample != 32)
        throw ArgumentError("bitsPerSample", "Only 32-bit IEEE float wave files are supported.", bitsPerSample);
    if (!isFloat && bitsPerSample != 16)
        throw ArgumentError("bitsPerSample", "Only 16-bit PCM wave files are supported.", bitsPerSample);

    const Chunk pcm = findChunk(data, "data", QStringLiteral("data chunk"));
    const std::uint32_t sampleSize = isFloat ? 4 : 2;
    // For 16-bit stereo, 8 data bytes give 4 samples in 2 frames; 6 bytes pass this check but give
    // 3 samples, which the channel check rejects.
    if (pcm.length % sampleSize != 0)
        throw ArgumentError("pcmDataLength", "Data length must align to sample size.", pcm.length);
    const std::uint32_t sampleCount = pcm.length / sampleSize;
    if (sampleCount % channelCount != 0)
        throw ArgumentError("sampleCount", "Sample count must align with the channel count.", sampleCount);

    // The chunk walk has proved that all sampleCount samples lie within the bytes.
    std::vector<float> samples(sampleCount);
    const unsigned char* in = p + pcm.payloadOffset;
    if (isFloat) {
        // Float samples are copied bit for bit with no clamping, so values beyond -1..1,
        // infinities and NaN pass through.
        for (std::uint32_t i = 0; i < sampleCount; ++i) samples[i] = std::bit_cast<float>(le32(in + 4 * std::size_t{i}));
    } else {
        // Dividing by 32,768 maps -32,768 to -1.0 and 32,767 to about 0.99997.
        for (std::uint32_t i = 0; i < sampleCount; ++i)
            samples[i] = static_cast<float>(static_cast<std::int16_t>(le16(in + 2 * std::size_t{i}))) / 32768.0f;
    }
    // The cast is exact because rates above INT_MAX were rejected.
    return ExportAudioClip(std::move(samples), static_cast<int>(sampleRate), channelCount);
}

}  // namespace orvanta
