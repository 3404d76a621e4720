/*
 * Builds RIFF/WAVE byte strings for tests, writing every integer little-endian. chunk wraps a
 * payload with its id and length, fmtPayload fills the fmt fields, riff adds the outer header, and
 * canonicalWav joins them into a file.
 */
#include "wav_bytes.h"

#include <bit>

namespace orvanta::testing {

// Low byte first; negative 16-bit samples arrive here as their two's-complement bit pattern.
QByteArray le16(std::uint16_t value) {
    QByteArray out(2, '\0');
    out[0] = static_cast<char>(value & 0xFF);
    out[1] = static_cast<char>(value >> 8);
    return out;
}

// The low half goes before the high half, so the whole 32-bit value stays little-endian.
QByteArray le32(std::uint32_t value) { return le16(value & 0xFFFF) + le16(value >> 16); }

QByteArray chunk(const char* id, const QByteArray& payload, std::optional<std::uint32_t> declaredLength) {
    QByteArray out(id, 4);
    // A declared length other than the payload size lets tests write chunks that claim more bytes
    // than they hold.
    out += le32(declaredLength.value_or(static_cast<std::uint32_t>(payload.size())));
    out += payload;
    // The pad byte is written but not counted in the declared length.
    if (payload.size() % 2 == 1) out += '\0';
    return out;
}

QByteArray fmtPayload(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    // Block align is the bytes per frame; for example, 2 channels of 16 bits give 4, and then the
    // byte rate is 44100 × 4 = 176400.
    const std::uint16_t align = static_cast<std::uint16_t>(channels * (bits / 8));
    return le16(format) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
}

QByteArray riff(const QByteArray& chunks) {
    // The RIFF size counts "WAVE" and the chunks, but not the 8-byte header it sits in.
    return QByteArray("RIFF") + le32(static_cast<std::uint32_t>(chunks.size() + 4)) + QByteArray("WAVE") + chunks;
}

QByteArray pcm16(std::initializer_list<std::int16_t> samples) {
    QByteArray out;
    for (std::int16_t s : samples) out += le16(static_cast<std::uint16_t>(s));
    return out;
}

QByteArray float32(std::initializer_list<float> samples) {
    QByteArray out;
    for (float s : samples) out += le32(std::bit_cast<std::uint32_t>(s));
    return out;
}

QByteArray canonicalWav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                        const QByteArray& data) {
    return riff(chunk("fmt ", fmtPayload(format, channels, rate, bits)) + chunk("data", data));
}

}  // namespace orvanta::testing
