/*
 * Checks AudioCueToneLibrary, which maps each tone cue type to a spec (frequency, duration, key),
 * synthesizes the samples, and wraps them in a WAVE file. Each spec is compared field by field,
 * and each built file is checked by its size and a SHA-256 of its bytes. Voice and custom-file
 * cues have no spec. A second test checks the fade at each end of a tone against a 0.35-amplitude
 * sine at 44100 Hz.
 */
#include "core/audio/audio_cue_tone_library.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <cmath>

namespace orvanta {
namespace {

using std::chrono::milliseconds;

TEST(AudioCueToneLibrary, GivesTheFiveTonesAndNothingForVoiceOrFile) {
    struct Case {
        AudioCueType type;
        double hz;
        milliseconds duration;
        const char* key;
        qsizetype bytes;
        const char* sha256;  // the file as its layout and synthesis prescribe, worked out independently
    };
    const std::vector<Case> cases{
        {AudioCueType::intervalSignal, 800.0, milliseconds(180), "generated://cue/interval_signal.wav", 15920,
         "946e2ed705b88f942fefedf0bc87879c85f639c28817d65b1a79183dc4e4f59a"},
        {AudioCueType::maxSignal, 1000.0, milliseconds(180), "generated://cue/max_signal.wav", 15920,
         "a7f76736c2ef521e9ecbdbb1e1195ab1aae7e367011c47e48964fd97fb2d700b"},
        {AudioCueType::lowPulse, 450.0, milliseconds(120), "generated://cue/low_pulse.wav", 10628,
         "5281da1c86e06095def0a456076a534fc6a91d0b13773d0254b9fdacdb4a1262"},
        {AudioCueType::midPulse, 800.0, milliseconds(120), "generated://cue/mid_pulse.wav", 10628,
         "8589ba1eb739496f34e264b99539a3e4e5dda40d829306fd88f94b362ba0d722"},
        {AudioCueType::highPulse, 1000.0, milliseconds(120), "generated://cue/high_pulse.wav", 10628,
         "3fad7511a4a38b1b45dc6367b1ea1c89a2ee8aa81ca3364e0e63c2204a7ebf46"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto spec = AudioCueToneLibrary::specFor(c.type);
        ASSERT_TRUE(spec.has_value());
        EXPECT_EQ(*spec, (AudioCueToneSpec{c.hz, c.duration, c.key}));
        const QByteArray bytes = AudioCueToneLibrary::buildWaveFile(*spec);
        // The sizes fit a 44-byte header plus two bytes per sample: 180 ms at 44100 Hz is 7938
        // samples, giving 15920 bytes; 120 ms is 5292 samples, giving 10628.
        EXPECT_EQ(bytes.size(), c.bytes);
        EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(), QByteArray(c.sha256));
    }
    // Voice and custom-file cues are synthesized elsewhere, so they yield no spec.
    EXPECT_FALSE(AudioCueToneLibrary::specFor(AudioCueType::voice).has_value());
    EXPECT_FALSE(AudioCueToneLibrary::specFor(AudioCueType::customFile).has_value());
}

TEST(AudioCueToneLibrary, FadesInAndOutOverATwentiethOfTheTone) {
    const auto spec = *AudioCueToneLibrary::specFor(AudioCueType::lowPulse);
    const auto samples = AudioCueToneLibrary::synthesize(spec);
    // 120 ms at 44100 Hz is 5292 samples; a twentieth of that, rounded down, is a 264-sample ramp
    // at each end.
    ASSERT_EQ(samples.size(), 5292u);
    auto sine = [](int i) { return std::sin((i / 44100.0) * (450.0 * 6.283185307179586)) * 0.35; };
    EXPECT_EQ(samples[0], 0.0f);
    EXPECT_FLOAT_EQ(samples[132], static_cast<float>(sine(132) * 0.5));  // half-way up the 264-sample ramp
    // 264 is the first sample past the fade-in, and 5027 is the last one before the fade-out,
    // which covers the final 264 samples.
    for (int i : {264, 1000, 5027}) EXPECT_EQ(samples[static_cast<std::size_t>(i)], static_cast<float>(sine(i)));
    // In the fade-out the gain is the samples left divided by 264: 5292 − 5029 = 263 gives
    // 263/264, and the last sample, 5291, gives 1/264.
    EXPECT_FLOAT_EQ(samples[5029], static_cast<float>(sine(5029) * 263.0 / 264.0));
    EXPECT_FLOAT_EQ(samples[5291], static_cast<float>(sine(5291) / 264.0));
}

}  // namespace
}  // namespace orvanta
