/*
 * Tests the platform text-to-speech client's parsing of a speech service's voices payload and the
 * maps its setVoice sends. RecordingSpeechService returns whatever payload is set and records each
 * voice map passed to setVoice.
 */
#include "core/speech/text_to_speech_client.h"
#include "core/errors/orvanta_error.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

using namespace orvanta;

namespace {

class RecordingSpeechService final : public SpeechService {
public:
    QVariant payload;
    std::vector<QVariantMap> voicesSet;
    QCoro::Task<QVariant> getVoices() override { co_return QVariant(payload); }  // a copy, as of a member
    QCoro::Task<void> setLanguage(QString) override { co_return; }
    QCoro::Task<void> setVoice(QVariantMap voice) override {
        voicesSet.push_back(voice);
        co_return;
    }
    QCoro::Task<void> speak(QString) override { co_return; }
    QCoro::Task<void> stop() override { co_return; }
    QCoro::Task<void> awaitSpeakCompletion(bool) override { co_return; }
};

// Builds a voice map with only a name and a locale; both are QVariants so tests can pass values of
// the wrong type.
QVariantMap voice(QVariant name, QVariant locale) {
    return {{"name", name}, {"locale", locale}};
}

}  // namespace

TEST(PlatformTextToSpeechClient, ReadsVoicesInTheServicesOrder) {
    auto withId = voice("Samantha", "en-US");
    withId.insert("identifier", "com.voice.samantha");
    auto nullId = voice("Daniel", "en_GB");
    nullId.insert("identifier", QVariant());
    // A null identifier and a missing identifier both parse to nullopt, and the voices keep the
    // service's order.
    const auto voices = PlatformTextToSpeechClient::parseVoices(QVariantList{withId, nullId, voice("Anna", "de-DE")});
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[0], (TextToSpeechVoice{"Samantha", "en-US", QStringLiteral("com.voice.samantha")}));
    EXPECT_EQ(voices[1], (TextToSpeechVoice{"Daniel", "en_GB", std::nullopt}));
    // The label is the name followed by the locale in parentheses.
    EXPECT_EQ(voices[0].displayLabel(), "Samantha (en-US)");
}

TEST(PlatformTextToSpeechClient, RefusesMalformedPayloads) {
    auto emptyId = voice("Samantha", "en-US");
    emptyId.insert("identifier", "");
    struct Case { QVariant payload; const char* text; };
    // Each payload is wrong in one way, and the expected StateError text names it: a payload that
    // is not a list, an entry that is not a map, an empty name, a missing or non-string locale,
    // and an empty identifier in the second entry after a valid first one.
    const std::vector<Case> cases{
        {QVariant("voices"), "Text-to-speech service returned an invalid voices payload."},
        {QVariantList{QVariant(3)}, "Text-to-speech service returned a malformed voice entry."},
        {QVariantList{voice("", "en-US")}, "Text-to-speech voice entry is missing a valid name."},
        {QVariantList{QVariantMap{{"name", "Samantha"}}}, "Text-to-speech voice entry is missing a valid locale."},
        {QVariantList{voice("Samantha", 7)}, "Text-to-speech voice entry is missing a valid locale."},
        {QVariantList{voice("Anna", "de-DE"), emptyId}, "Text-to-speech voice entry contains an invalid identifier."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            PlatformTextToSpeechClient::parseVoices(c.payload);
            // Reached only if parsing accepted the payload.
            ADD_FAILURE() << "no error";
        } catch (const StateError& e) {
            EXPECT_EQ(e.text(), c.text);
        }
    }
}

TEST(PlatformTextToSpeechClient, SetVoiceSendsTheIdentifierOnlyWhenThereIsOne) {
    auto service = std::make_shared<RecordingSpeechService>();
    PlatformTextToSpeechClient client(service);
    // The first voice has no identifier, so its map holds only a name and a locale; the second map
    // also carries the identifier.
    QCoro::waitFor(client.setVoice({"Samantha", "en-US", std::nullopt}));
    QCoro::waitFor(client.setVoice({"Daniel", "en-GB", QStringLiteral("daniel")}));
    ASSERT_EQ(service->voicesSet.size(), 2u);
    EXPECT_EQ(service->voicesSet[0], (QVariantMap{{"name", "Samantha"}, {"locale", "en-US"}}));
    EXPECT_EQ(service->voicesSet[1], (QVariantMap{{"name", "Daniel"}, {"locale", "en-GB"}, {"identifier", "daniel"}}));
}
