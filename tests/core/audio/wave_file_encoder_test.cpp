/*
 * Tests WaveFileEncoder, which writes interleaved float samples as a 16-bit PCM WAV at 44,100 Hz
 * behind a 44-byte header, and its per-sample toPcm16 conversion. The little-endian helpers read
 * header fields and samples back out of the encoded bytes. The tests cover header layout, empty
 * input, clamping and rounding, agreement with lround over a sweep of float bit patterns, and the
 * errors for bad channel counts, misaligned or NaN samples, and sizes beyond the 32-bit fields.
 */
#include "core/audio/wave_file_encoder.h"
#include "core/errors/orvanta_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace orvanta {
namespace {

// Reads a little-endian 32-bit value at byte offset at. The top byte is widened to uint32 before
// its shift by 24, so bit 31 is set on an unsigned value and not on an int.
std::uint32_t u32(const QByteArray& b, int at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}
// Reads a little-endian 16-bit value at byte offset at.
std::uint16_t u16(const QByteArray& b, int at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}
// Samples start after the 44-byte header at 2 bytes each, so index 3 is at offset 50.
std::int16_t sampleAt(const QByteArray& b, int index) { return static_cast<std::int16_t>(u16(b, 44 + 2 * index)); }

TEST(WaveFileEncoder, WritesTheHeaderAndSamplesOfAStereoFile) {
    const std::vector<float> samples{0.0f, 1.0f, -1.0f, 0.5f};
    // 4 samples of 2 bytes give 8 data bytes, plus the 44-byte header makes 52.
    const QByteArray bytes = WaveFileEncoder::encode(2, samples);
    ASSERT_EQ(bytes.size(), 52);
    EXPECT_EQ(bytes.left(4), "RIFF");
    // The RIFF size counts everything after its own first 8 bytes: 36 header bytes plus 8 data
    // bytes.
    EXPECT_EQ(u32(bytes, 4), 8u + 36u);
    EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(bytes, 16), 16u);
    EXPECT_EQ(u16(bytes, 20), 1);
    EXPECT_EQ(u16(bytes, 22), 2);
    EXPECT_EQ(u32(bytes, 24), 44100u);
    // Byte rate is 44,100 × 2 channels × 2 bytes = 176,400. Block align is 2 channels × 2 bytes =
    // 4.
    EXPECT_EQ(u32(bytes, 28), 176400u);
    EXPECT_EQ(u16(bytes, 32), 4);
    EXPECT_EQ(u16(bytes, 34), 16);
    EXPECT_EQ(bytes.mid(36, 4), "data");
    EXPECT_EQ(u32(bytes, 40), 8u);
    EXPECT_EQ(sampleAt(bytes, 0), 0);
    // +1.0 gives 32767 but -1.0 gives -32768, so only the negative side reaches the full 16-bit
    // range.
    EXPECT_EQ(sampleAt(bytes, 1), 32767);
    EXPECT_EQ(sampleAt(bytes, 2), -32768);
    // 0.5 × 32767 = 16383.5, which rounds away from zero to 16384.
    EXPECT_EQ(sampleAt(bytes, 3), 16384);
}

TEST(WaveFileEncoder, EmptyInputIsAHeaderOnly) {
    const QByteArray bytes = WaveFileEncoder::encode(1, {});
    ASSERT_EQ(bytes.size(), 44);
    EXPECT_EQ(u32(bytes, 4), 36u);
    EXPECT_EQ(u32(bytes, 40), 0u);
    // Mono byte rate is 44,100 × 1 × 2 = 88,200, even with no samples.
    EXPECT_EQ(u32(bytes, 28), 88200u);
}

TEST(WaveFileEncoder, ClampsAndRoundsHalvesAwayFromZero) {
    struct Case {
        float in;
        std::int16_t out;
    };
    // Out-of-range values and infinities clamp. -0.99999 × 32767 ≈ -32766.67 rounds to -32767,
    // because only exactly -1.0 maps to -32768. Each nextafter value lands just short of 16383.5
    // and so rounds toward zero.
    for (const Case c : std::vector<Case>{{1.5f, 32767}, {-1.5f, -32768}, {-0.5f, -16384}, {0.5f, 16384},
                                          {-1.0f, -32768}, {1.0f, 32767}, {1e-6f, 0}, {-0.99999f, -32767},
                                          {std::numeric_limits<float>::infinity(), 32767},
                                          {-std::numeric_limits<float>::infinity(), -32768},
                                          // Just short of a half, and the smallest magnitudes.
                                          {std::nextafter(0.5f, 0.0f), 16383}, {std::nextafter(-0.5f, 0.0f), -16383},
                                          {-0.0f, 0}, {std::numeric_limits<float>::denorm_min(), 0},
                                          {-std::numeric_limits<float>::denorm_min(), 0}}) {
        // Labels any failure with the input value, since one loop covers every case.
        SCOPED_TRACE(c.in);
        EXPECT_EQ(sampleAt(WaveFileEncoder::encode(1, std::vector<float>{c.in}), 0), c.out);
    }
}

// The conversion avoids std::lround to vectorise; it must round exactly as lround does.
TEST(WaveFileEncoder, RoundsAsLroundAcrossTheFloats) {
    int differing = 0;
    // Uses a stride of 4093 through the 32-bit patterns, about 1.05 million floats across all
    // exponents and both signs. The 64-bit counter lets the loop stop after 0xFFFFFFFF instead of
    // wrapping.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 4093) {
        const auto pattern = static_cast<std::uint32_t>(bits);
        float sample;
        std::memcpy(&sample, &pattern, sizeof sample);
        // NaN has no lround reference, and encode refuses it separately below.
        if (std::isnan(sample)) continue;
        const float clamped = std::clamp(sample, -1.0f, 1.0f);
        // The reference rounds in double and maps exactly -1.0 to -32768, the same rule the clamp
        // cases show.
        const auto expected = clamped == -1.0f ? std::int16_t{-32768}
                                               : static_cast<std::int16_t>(std::lround(clamped * 32767.0));
        // Every mismatch is counted, but only the first five are reported so the output stays
        // short.
        if (WaveFileEncoder::toPcm16(sample) != expected && ++differing <= 5) ADD_FAILURE() << "at " << sample;
    }
    EXPECT_EQ(differing, 0);
}

TEST(WaveFileEncoder, RefusesWhatItCannotWrite) {
    try {
        WaveFileEncoder::encode(0, std::vector<float>{0.0f});
        FAIL();
    } catch (const ArgumentError& error) {
        // Error text has the form "name: message. (value: v)".
        EXPECT_EQ(error.text(), "channelCount: Rendered audio channel count must be greater than zero. (value: 0)");
    }
    try {
        WaveFileEncoder::encode(2, std::vector<float>{0.0f, 0.1f, 0.2f});
        FAIL();
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.text(), "samples: Rendered audio samples must align with the channel count. (value: 3)");
    }
    // A NaN sample raises UnimplementedError, not ArgumentError.
    EXPECT_THROW(WaveFileEncoder::encode(1, std::vector<float>{0.0f, std::nanf("")}), UnimplementedError);

    // More than a WAV file's 32-bit sizes can hold, checked before anything is allocated.
    const std::size_t tooMany = (std::size_t{1} << 31);
    // 2^31 samples × 2 bytes is 2^32 bytes, one past a 32-bit data size. This aligned, non-null
    // pointer is never read, because the test expects the size check to throw before any sample is
    // touched.
    const float* nowhere = reinterpret_cast<const float*>(alignof(float));
    EXPECT_THROW(WaveFileEncoder::encode(1, std::span<const float>(nowhere, tooMany)), ArgumentError);
}

// The header's fields are 16 and 32 bits wide: the block align (2 bytes a channel) limits the
// channel count; the byte rate (88,200 bytes a second a channel) is computed without overflow.
TEST(WaveFileEncoder, ChannelCountsUpToWhatTheHeaderHoldsAndNoMore) {
    struct Case {
        int channels;
        std::uint32_t byteRate;  // 0: refused
    };
    // 24347 × 88,200 = 2,147,405,400 fits a signed 32-bit int, but 24348 × 88,200 = 2,147,493,600
    // does not. Both must still fit the unsigned field. 32767 is the top because its block align
    // is 65,534, while 32768 would need 65,536 in 16 bits.
    for (const Case c : std::vector<Case>{{24347, 24347u * 88200u},
                                          {24348, 24348u * 88200u},
                                          {32767, 32767u * 88200u},
                                          {32768, 0},
                                          {65535, 0},
                                          {65536, 0},
                                          {std::numeric_limits<int>::max(), 0}}) {
        SCOPED_TRACE(c.channels);
        if (c.byteRate != 0) {
            const QByteArray bytes = WaveFileEncoder::encode(c.channels, {});
            EXPECT_EQ(u16(bytes, 22), c.channels);
            EXPECT_EQ(u32(bytes, 28), c.byteRate);
            // Block align is two bytes per channel.
            EXPECT_EQ(u16(bytes, 32), 2 * c.channels);
            continue;
        }
        try {
            WaveFileEncoder::encode(c.channels, {});
            ADD_FAILURE() << "encoded";
        } catch (const ArgumentError& error) {
            // Every refused count gives the same message with the offending value.
            EXPECT_EQ(error.text(), QStringLiteral("channelCount: Rendered audio channel count must be at most 32767 "
                                                   "for a WAV file. (value: %1)")
                                        .arg(c.channels));
        }
    }
}

}  // namespace
}  // namespace orvanta
