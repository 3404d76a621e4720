/*
 * Tests the eSpeak synthesizer's voice list and synthesis directly, with no mixer involved.
 */
#include "core/speech/espeak_synthesizer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvanta;

TEST(EspeakSynthesizer, ListsVoicesWithNameLocaleAndIdentifier) {
    const auto voices = EspeakSynthesizer::voices();
    ASSERT_FALSE(voices.isEmpty());
    bool hasAmericanEnglish = false;
    for (const auto& entry : voices) {
        const auto map = entry.toMap();
        EXPECT_FALSE(map.value("name").toString().isEmpty());
        EXPECT_FALSE(map.value("identifier").toString().isEmpty());
        if (map.value("locale").toString() == "en-US") hasAmericanEnglish = true;
    }
    EXPECT_TRUE(hasAmericanEnglish);
}

TEST(EspeakSynthesizer, SpeaksAudibleMonoAtTheOutputRate) {
    const auto clip = EspeakSynthesizer::synthesize("Chorus in two bars", "en-US", std::nullopt);
    EXPECT_EQ(clip.sampleRate(), 44100);
    EXPECT_EQ(clip.channelCount(), 1);
    // More than half a second at 44100 Hz, that is 22050 frames, and a peak between 0.05 and 1.0
    // show audible speech within full scale.
    EXPECT_GT(clip.frameCount(), 44100u / 2);
    double peak = 0;
    for (float s : clip.samples()) peak = std::max(peak, std::abs(static_cast<double>(s)));
    EXPECT_GT(peak, 0.05);
    EXPECT_LE(peak, 1.0);
}

TEST(EspeakSynthesizer, UnknownVoiceFallsBackToTheLanguage) {
    // An unknown voice given with the underscore locale form still yields audio.
    const auto clip = EspeakSynthesizer::synthesize("Bridge", "en_US", QStringLiteral("no/such-voice"));
    EXPECT_GT(clip.frameCount(), 0u);
}
