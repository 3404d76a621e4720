/*
 * Feeds hand-built WAV bytes to WaveFileDecoder and checks either the clip it returns or the
 * ArgumentError it throws. The error's name, message and valueText must identify the failing field
 * and the value the decoder saw.
 */
#include "core/decoding/wave_file_decoder.h"

#include "core/errors/orvanta_error.h"
#include "wav_bytes.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

using namespace testing;

// PCM is divided by 32768, so -32768 gives -1, 16384 gives 0.5 and 32767 falls just short of 1.
// Float samples pass through unchanged, even beyond 1.0.
TEST(WaveFileDecoder, DecodesPcm16ScaledBy32768AndFloatUnchanged) {
    const ExportAudioClip pcm =
        WaveFileDecoder().decode(canonicalWav(1, 3, 22050, 16, pcm16({-32768, 32767, 0, 16384, -1, 1, 2, 3, 4})));
    EXPECT_EQ(pcm.sampleRate(), 22050);
    EXPECT_EQ(pcm.channelCount(), 3);
    ASSERT_EQ(pcm.sampleCount(), 9u);
    EXPECT_EQ(pcm.samples()[0], -1.0f);
    EXPECT_EQ(pcm.samples()[1], 32767.0f / 32768.0f);
    EXPECT_EQ(pcm.samples()[3], 0.5f);

    const ExportAudioClip floats = WaveFileDecoder().decode(canonicalWav(3, 2, 48000, 32, float32({1.5f, -0.25f})));
    EXPECT_EQ(floats, ExportAudioClip({1.5f, -0.25f}, 48000, 2));
}

TEST(WaveFileDecoder, StepsOverOtherChunksWithOddPadding) {
    // A LIST chunk of odd length before fmt and a fact chunk before data.
    const QByteArray bytes = riff(chunk("LIST", QByteArray("INFOabc")) + chunk("fmt ", fmtPayload(1, 1, 8000, 16)) +
                                  chunk("fact", le32(2)) + chunk("data", pcm16({100, -100})));
    // The 7-byte LIST payload gets a pad byte, so the decoder must step over 8 bytes, not 7, to
    // reach fmt.
    const ExportAudioClip clip = WaveFileDecoder().decode(bytes);
    EXPECT_EQ(clip, ExportAudioClip({100 / 32768.0f, -100 / 32768.0f}, 8000, 1));
}

// One rejected input, with the error's expected name, message and valueText.
struct RejectCase {
    const char* label;
    QByteArray bytes;
    const char* name;
    const char* message;
    const char* value;
};

TEST(WaveFileDecoder, RejectsEachUnacceptedFileWithItsNamedError) {
    const QByteArray fmt16 = chunk("fmt ", fmtPayload(1, 2, 44100, 16));
    // Each value is what the failing check saw. 11 bytes fall short of a 12-byte header, 3 data
    // bytes don't fit a 2-byte sample size, 10 samples don't split into 3 channels, and 0x80000000
    // is one past the largest int.
    const std::vector<RejectCase> cases{
        {"short", QByteArray("RIFF1234WAV"), "bytes.length", "Wave data must include the RIFF header.", "11"},
        {"not riff", QByteArray("RIFX\0\0\0\0WAVE", 12), "RIFF chunk", "RIFF chunk must equal \"RIFF\".", "RIFX"},
        {"not wave", QByteArray("RIFF\0\0\0\0AVI ", 12), "WAVE format", "WAVE format must equal \"WAVE\".", "AVI "},
        {"no fmt", riff(chunk("data", pcm16({0}))), "fmt chunk", "fmt chunk is missing.", "fmt "},
        {"short fmt", riff(chunk("fmt ", QByteArray(14, '\0'))), "fmt chunk length",
         "fmt chunk must be at least 16 bytes long.", "14"},
        {"mu-law", canonicalWav(7, 1, 8000, 8, QByteArray(2, '\0')), "audioFormat",
         "Only PCM and IEEE float wave files are supported.", "7"},
        {"no channels", canonicalWav(1, 0, 8000, 16, {}), "channelCount",
         "Wave channel count must be greater than zero.", "0"},
        {"no rate", canonicalWav(1, 1, 0, 16, {}), "sampleRate", "Wave sample rate must be greater than zero.", "0"},
        {"24-bit", canonicalWav(1, 2, 44100, 24, QByteArray(6, '\0')), "bitsPerSample",
         "Only 16-bit PCM wave files are supported.", "24"},
        {"64-bit float", canonicalWav(3, 1, 44100, 64, QByteArray(8, '\0')), "bitsPerSample",
         "Only 32-bit IEEE float wave files are supported.", "64"},
        {"no data", riff(fmt16), "data chunk", "data chunk is missing.", "data"},
        {"odd data", canonicalWav(1, 1, 8000, 16, QByteArray(3, '\0')), "pcmDataLength",
         "Data length must align to sample size.", "3"},
        {"ragged frames", canonicalWav(1, 3, 8000, 16, pcm16({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})), "sampleCount",
         "Sample count must align with the channel count.", "10"},
        {"data past end", riff(fmt16 + chunk("data", pcm16({0, 0}), 1000)), "data chunk",
         "Wave chunk \"data\" exceeds the available payload.", "1000"},
        // A chunk stepped over on the way is checked too, and blamed on the chunk sought.
        {"list past end", riff(chunk("LIST", QByteArray(4, 'x'), 0xFFFFFFF0u) + fmt16), "fmt chunk",
         "Wave chunk \"LIST\" exceeds the available payload.", "4294967280"},
        {"sample rate beyond int", canonicalWav(1, 1, 0x80000000u, 16, pcm16({0})), "sampleRate",
         "Wave sample rate is out of range.", "2147483648"},
    };
    // An exception of any other type escapes the loop and also fails the test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            WaveFileDecoder().decode(c.bytes);
            // ADD_FAILURE rather than FAIL, so the remaining cases still run after an accepted
            // input.
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.name(), QString::fromUtf8(c.name));
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(error.valueText(), QString::fromUtf8(c.value));
        }
    }
}

}  // namespace
}  // namespace orvanta
