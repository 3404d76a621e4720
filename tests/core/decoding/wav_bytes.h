#pragma once

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace orvanta::testing {

// Little helpers to write RIFF/WAVE files byte by byte in tests.
QByteArray le16(std::uint16_t value);
QByteArray le32(std::uint32_t value);

// A chunk: id, declared length (the payload's own unless given), payload, pad byte when odd.
QByteArray chunk(const char* id, const QByteArray& payload, std::optional<std::uint32_t> declaredLength = std::nullopt);
QByteArray fmtPayload(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits);
// "RIFF", the size, "WAVE", then the chunks.
QByteArray riff(const QByteArray& chunks);
QByteArray pcm16(std::initializer_list<std::int16_t> samples);
QByteArray float32(std::initializer_list<float> samples);

// A canonical file: fmt then data.
QByteArray canonicalWav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                        const QByteArray& data);

}  // namespace orvanta::testing
