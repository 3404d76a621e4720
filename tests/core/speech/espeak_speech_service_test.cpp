/*
 * Tests the eSpeak speech service playing through a native SoLoud client whose mixer writes to a
 * fake output backend, so the test renders audio blocks itself and inspects the captured samples.
 * The fixture initialises the client and makes speak wait for completion; renderUntil then renders
 * output and pumps events until a condition holds.
 */
#include "core/speech/espeak_speech_service.h"
#include "core/audio/mixer/fake_output_backend.h"
#include "core/audio/mixer/mixer.h"
#include "core/audio/native_soloud_client.h"
#include "support/await_task.h"
#include "support/temp_dir.h"

#include <QCoreApplication>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

struct SpeechFixture {
    std::shared_ptr<mixer::FakeOutputBackend::Control> output = std::make_shared<mixer::FakeOutputBackend::Control>();
    std::shared_ptr<NativeSoLoudClient> client = std::make_shared<NativeSoLoudClient>(
        std::make_shared<mixer::Mixer>(std::make_unique<mixer::FakeOutputBackend>(output)));
    EspeakSpeechService speech{client};

    SpeechFixture() {
        awaitTask(client->init({}));
        // With completion awaited, a speak task finishes only when its utterance ends, which the
        // done flags below rely on.
        awaitTask(speech.awaitSpeakCompletion(true));
    }

    // Starts speaking; the task is kept running while the test renders output.
    QCoro::Task<void> startSpeaking(QString text, bool* done) {
        co_await speech.speak(std::move(text));
        *done = true;
    }

    // Scans the captured samples from the given frame for any magnitude above 0.01; the index
    // starts at twice the frame because each frame holds two samples.
    bool outputHasSound(std::size_t fromFrame) const {
        for (std::size_t i = 2 * fromFrame; i < output->captured.size(); ++i)
            if (std::abs(output->captured[i]) > 0.01f) return true;
        return false;
    }

    // Runs the UI loop, rendering one output block per turn, until the condition holds.
    bool renderUntil(const std::function<bool()>& condition) {
        return runLoopUntil([&] {
            output->renderBlocks(1);
            client->pumpEvents();
            return condition();
        });
    }
};

}  // namespace

TEST(EspeakSpeechService, SpeakCompletesWhenTheSpokenVoiceEnds) {
    SpeechFixture f;
    bool done = false;
    auto speaking = f.startSpeaking("Chorus", &done);
    EXPECT_TRUE(f.renderUntil([&] { return done; }));
    EXPECT_TRUE(f.outputHasSound(0));
}

TEST(EspeakSpeechService, ANewUtteranceEndsTheOneStillSpeaking) {
    SpeechFixture f;
    bool first = false, second = false;
    auto one = f.startSpeaking("This is a rather long first announcement", &first);
    // Let the first utterance reach the output, then replace it.
    ASSERT_TRUE(f.renderUntil([&] { return f.outputHasSound(0); }));
    auto two = f.startSpeaking("Bridge", &second);
    // The replaced utterance completes without any further rendering, while the second one needs
    // output rendered before it finishes.
    EXPECT_TRUE(runLoopUntil([&] { return first; }));
    EXPECT_TRUE(f.renderUntil([&] { return second; }));
}

TEST(EspeakSpeechService, StopEndsTheUtteranceNormally) {
    SpeechFixture f;
    bool done = false;
    auto speaking = f.startSpeaking("A long announcement that will be stopped", &done);
    ASSERT_TRUE(f.renderUntil([&] { return f.outputHasSound(0); }));
    awaitTask(f.speech.stop());
    EXPECT_TRUE(runLoopUntil([&] { return done; }));
    // After stop, four more blocks are rendered, and no sound may appear past the first 512 frames
    // after this point.
    const std::size_t after = f.output->capturedFrames();
    f.output->renderBlocks(4);
    EXPECT_FALSE(f.outputHasSound(after + 512));
}

TEST(EspeakSpeechService, VoicesPayloadListsInstalledVoices) {
    SpeechFixture f;
    const auto payload = awaitTask(f.speech.getVoices());
    EXPECT_EQ(payload.metaType().id(), QMetaType::QVariantList);
    EXPECT_FALSE(payload.toList().isEmpty());
}
