/*
 * Exercises TextToSpeechVoicePrompts against a fake client that records each call as a line of
 * text and can be made to fail its readiness check. Each test builds a fresh Fixture, fills the
 * fake's voice list, awaits one prompts call and then compares the recorded calls, so the order of
 * getVoices, setLanguage, setVoice and speak is what gets asserted. The tests cover how an
 * identifier resolves to a voice, how long a resolution is kept, the refusal of blank text, failed
 * readiness with a retry, and which voices are listed.
 */
#include "core/speech/text_to_speech_voice_prompts.h"
#include "support/await_task.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace orvanta;
using orvanta::testing::awaitTask;

namespace {

// Every override appends one line to calls before doing anything else, so a test can check both
// which methods ran and in what order.
class RecordingTextToSpeechClient final : public TextToSpeechClient {
public:
    // Returned by getVoices; tests replace it between calls to show whether the prompts asked for
    // voices again.
    std::vector<TextToSpeechVoice> voices;
    // When set, awaitSpeakCompletion first records its call and then throws a StateError with this
    // text, acting as a speech engine that is not ready.
    std::optional<QString> readinessError;
    QStringList calls;

    QCoro::Task<std::vector<TextToSpeechVoice>> getVoices() override {
        calls << "getVoices";
        co_return std::vector<TextToSpeechVoice>(voices);  // a copy: gcc 12 moves from a member named in co_return
    }
    QCoro::Task<void> setLanguage(QString language) override {
        calls << "setLanguage " + language;
        co_return;
    }
    QCoro::Task<void> setVoice(TextToSpeechVoice voice) override {
        calls << "setVoice " + voice.name;
        co_return;
    }
    QCoro::Task<void> speak(QString text) override {
        calls << "speak " + text;
        co_return;
    }
    QCoro::Task<void> stop() override {
        calls << "stop";
        co_return;
    }
    // The resolution test expects the first recorded call to read "awaitSpeakCompletion 1", so a
    // true argument is written as 1.
    QCoro::Task<void> awaitSpeakCompletion(bool wait) override {
        calls << QStringLiteral("awaitSpeakCompletion %1").arg(wait);
        if (readinessError) throw StateError(*readinessError);
        co_return;
    }
};

// Samantha has no identifier and an underscore locale; the tests show it is the American English
// fallback and that its locale is passed on exactly as written, en_US.
const TextToSpeechVoice samantha{"Samantha", "en_US", std::nullopt};
// Anna and Daniel carry identifiers, so they can be chosen by identifier and appear in the listed
// voices.
const TextToSpeechVoice anna{"Anna", "de-DE", QStringLiteral("anna")};
const TextToSpeechVoice daniel{"Daniel", "en-GB", QStringLiteral("daniel")};

// A new Fixture per case keeps resolutions from leaking between cases; the client is shared, so
// the test can still read and change the fake after the prompts are built.
struct Fixture {
    std::shared_ptr<RecordingTextToSpeechClient> client = std::make_shared<RecordingTextToSpeechClient>();
    TextToSpeechVoicePrompts prompts{client};
};

}  // namespace

TEST(TextToSpeechVoicePrompts, ResolvesTheVoiceForAnIdentifier) {
    struct Case {
        std::vector<TextToSpeechVoice> voices;
        std::optional<QString> identifier;
        QStringList expected;
    };
    // With identifier "daniel", Daniel is found and his en-GB locale is set before speaking. A
    // missing or empty identifier takes the same path as an unknown one and picks Samantha.
    const std::vector<Case> cases{
        {{anna, samantha, daniel}, QStringLiteral("daniel"), {"setLanguage en-GB", "setVoice Daniel", "speak Verse"}},
        // An unknown identifier falls back to the first American English voice, with its own locale.
        {{anna, samantha, daniel}, QStringLiteral("nobody"), {"setLanguage en_US", "setVoice Samantha", "speak Verse"}},
        {{anna, samantha}, std::nullopt, {"setLanguage en_US", "setVoice Samantha", "speak Verse"}},
        {{anna, samantha}, QStringLiteral(""), {"setLanguage en_US", "setVoice Samantha", "speak Verse"}},
        // No American English voice: no voice is set and the language is en-US.
        {{anna, daniel}, QStringLiteral("nobody"), {"setLanguage en-US", "speak Verse"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier.value_or("<none>").toStdString());
        Fixture f;
        f.client->voices = c.voices;
        awaitTask(f.prompts.speakCue("Verse", c.identifier));
        // Only the calls after getVoices are compared; the readiness check runs before it and is
        // checked on its own below.
        const QStringList spoken = f.client->calls.mid(f.client->calls.indexOf("getVoices") + 1);
        EXPECT_EQ(spoken, c.expected);
        // The readiness check runs first and is awaited with true.
        EXPECT_EQ(f.client->calls.first(), "awaitSpeakCompletion 1");
    }
}

TEST(TextToSpeechVoicePrompts, KeepsEachResolutionUntilForgotten) {
    struct Case {
        std::optional<QString> identifier;
        QStringList spokenWith;  // what every call sets before it speaks
    };
    // One case resolves by identifier and the other by fallback; once resolved, both must behave
    // alike.
    for (const auto& c : {Case{QStringLiteral("anna"), {"setLanguage de-DE", "setVoice Anna"}},
                          Case{std::nullopt, {"setLanguage en_US", "setVoice Samantha"}}}) {
        SCOPED_TRACE(c.identifier.value_or("<none>").toStdString());
        Fixture f;
        f.client->voices = {anna, samantha};
        awaitTask(f.prompts.speakCue("One", c.identifier));
        // Shrinking the voice list after the first call proves later calls do not fetch voices
        // again: Anna is no longer listed but is still set.
        f.client->voices = {samantha};
        // The kept resolution serves every later call whole, not only the next one.
        for (const QString text : {"Two", "Three", "Four"}) {
            // Clearing before each call makes the expectation cover the whole call list, which
            // shows that neither getVoices nor the readiness check runs again.
            f.client->calls.clear();
            awaitTask(f.prompts.speakCue(text, c.identifier));
            EXPECT_EQ(f.client->calls, c.spokenWith + QStringList{"speak " + text});
        }

        // After forget, the next call fetches voices again. With only Daniel listed, who matches
        // neither "anna" nor American English, both cases fall back to setting no voice and
        // language en-US.
        f.prompts.forget();
        f.client->voices = {daniel};
        awaitTask(f.prompts.speakCue("Five", c.identifier));
        // The calls were not cleared after "Four", so a count of one means "Five" fetched voices
        // exactly once.
        EXPECT_EQ(f.client->calls.count("getVoices"), 1);
        EXPECT_EQ(f.client->calls.last(2), (QStringList{"setLanguage en-US", "speak Five"}));
    }
}

// The blank check runs before any client call: the fake records nothing, and the error quotes the
// raw value with its whitespace.
TEST(TextToSpeechVoicePrompts, RefusesBlankTextBeforeTouchingSpeech) {
    Fixture f;
    try {
        awaitTask(f.prompts.speakCue("  \t", std::nullopt));
        ADD_FAILURE() << "no error";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.text(), "text: Voice cue text must not be empty. (value:   \t)");
    }
    EXPECT_TRUE(f.client->calls.isEmpty());
}

TEST(TextToSpeechVoicePrompts, FailedReadinessIsLoggedAndRetriedOnTheNextCall) {
    CapturingLogSink sink;
    Fixture f;
    f.client->voices = {samantha};
    f.client->readinessError = "no speech data";
    // Both attempts fail and each one logs a severe record, so a failed readiness result is not
    // cached.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            awaitTask(f.prompts.getAvailableVoices());
            ADD_FAILURE() << "no error";
        } catch (const StateError& e) {
            EXPECT_EQ(e.text(), "Text-to-speech is not available on this device: no speech data");
        }
    }
    EXPECT_EQ(sink.count(LogLevel::Severe, "Text-to-speech initialization failed."), 2);
    // Once the error is cleared, the next call gets past the readiness check and speaks.
    f.client->readinessError.reset();
    EXPECT_NO_THROW(awaitTask(f.prompts.speakCue("Go", std::nullopt)));
}

// Samantha, the only voice without an identifier, is left out, and the other voices keep their
// order.
TEST(TextToSpeechVoicePrompts, ListsOnlyVoicesWithAnIdentifier) {
    Fixture f;
    f.client->voices = {anna, samantha, daniel};
    EXPECT_EQ(awaitTask(f.prompts.getAvailableVoices()), (std::vector<TextToSpeechVoice>{anna, daniel}));
}
