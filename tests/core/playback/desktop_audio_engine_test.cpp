// The desktop engine with its voice prompts and file playback, on the mixer's fake backend.
#include "core/async/worker_jobs.h"
#include "core/decoding/audio_file_decoder.h"
#include "core/playback/desktop_audio_engine.h"
#include "core/audio/mixer/fake_output_backend.h"
#include "core/audio/mixer/mixer.h"
#include "core/audio/native_soloud_client.h"
#include "core/audio/wave_file_encoder.h"
#include "support/await_task.h"
#include "core/audio/fakes/fake_audio_playback_session.h"
#include "support/temp_dir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>

using namespace orvanta;
using namespace orvanta::testing;
using namespace std::chrono_literals;

namespace {

struct DesktopEngineFixture {
    std::shared_ptr<mixer::FakeOutputBackend::Control> output = std::make_shared<mixer::FakeOutputBackend::Control>();
    std::shared_ptr<NativeSoLoudClient> client = std::make_shared<NativeSoLoudClient>(
        std::make_shared<mixer::Mixer>(std::make_unique<mixer::FakeOutputBackend>(output)));
    std::shared_ptr<SoLoudAudioEngine> engine = makeDesktopAudioEngine(std::make_shared<FakeAudioPlaybackSession>(), client);
    TempDir dir;

    DesktopEngineFixture() { awaitTask(engine->initialize()); }

    // A backing track that sounds on the right channel only, quietly, from its first frame.
    QString writeBacking() {
        std::vector<float> samples;
        for (int i = 0; i < 44100; ++i) {
            samples.push_back(0.0f);
            samples.push_back(0.1f + static_cast<float>(i % 100) / 10000.0f);
        }
        const QString path = dir.filePath("backing.wav");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WaveFileEncoder::encode(2, samples));
        return path;
    }

    std::size_t firstFrame(const std::function<bool(std::size_t)>& sounding, std::size_t from = 0) const {
        for (std::size_t frame = from; frame < output->capturedFrames(); ++frame)
            if (sounding(frame)) return frame;
        return SIZE_MAX;
    }
};

std::size_t firstNonZeroSample(const QString& assetPath) {
    QFile file(NativeSoLoudClient::assetResourcePath(assetPath));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const ExportAudioClip clip = AudioFileDecoder().decodeBytes(file.readAll(), assetPath);
    const auto samples = clip.samples();
    for (std::size_t i = 0; i < clip.frameCount(); ++i)
        if (samples[i * static_cast<std::size_t>(clip.channelCount())] != 0.0f) return i;
    return SIZE_MAX;
}

}  // namespace

TEST(DesktopAudioEngine, BackingTrackStartedAtTheFirstClicksTimeBeginsOnItsFrame) {
    DesktopEngineFixture f;
    f.engine->selectClickSoundSet(ClickSoundSet::tock);
    const auto handle = awaitTask(f.engine->prepareLinkedAudioPlayback(f.writeBacking(), 250ms, 1.0));
    const AudioClockTime firstPulse = f.engine->audioClockNow() + 30ms;
    f.engine->playClick(AccentLevel::high, firstPulse);
    awaitTask(f.engine->playPreparedLinkedAudio(handle, firstPulse));
    f.output->renderBlocks(16);

    // The click is mono (both channels); the backing plays on the right channel only.
    const std::size_t clickOnset = f.firstFrame([&](std::size_t i) { return f.output->left(i) != 0.0f; });
    const std::size_t backingOnset =
        f.firstFrame([&](std::size_t i) { return f.output->right(i) - f.output->left(i) > 0.05f; });
    ASSERT_NE(clickOnset, SIZE_MAX);
    ASSERT_NE(backingOnset, SIZE_MAX);
    EXPECT_EQ(clickOnset - firstNonZeroSample("assets/audio/click_kits/tock/tock_accent_high.wav"), backingOnset);
}

TEST(DesktopAudioEngine, StopSilencesFilesAndSpeechWithinABufferAndForgetsPreparedPlaybacks) {
    DesktopEngineFixture f;
    const QString backing = f.writeBacking();
    const auto prepared = awaitTask(f.engine->prepareLinkedAudioPlayback(backing, 0ms, 1.0));
    awaitTask(f.engine->playLinkedAudio(backing, 0ms, 1.0));
    bool spoken = false;
    // The lambda must outlive its coroutine, which reads the captures through it.
    auto speak = [&]() -> QCoro::Task<void> {
        co_await f.engine->speakCue("A long announcement for the whole band", std::nullopt);
        spoken = true;
    };
    auto speaking = speak();
    // Render until the prompt sounds on the left channel (the backing has none there).
    ASSERT_TRUE(runLoopUntil([&] {
        f.output->renderBlocks(1);
        f.client->pumpEvents();
        return f.firstFrame([&](std::size_t i) { return std::abs(f.output->left(i)) > 0.01f; }) != SIZE_MAX;
    }));

    awaitTask(f.engine->stop());
    EXPECT_TRUE(runLoopUntil([&] { return spoken; }));
    const std::size_t next = f.output->renderBlocks(8);
    const std::size_t afterOneBuffer = next + 512;
    EXPECT_EQ(f.firstFrame([&](std::size_t i) { return f.output->left(i) != 0.0f || f.output->right(i) != 0.0f; },
                           afterOneBuffer),
              SIZE_MAX);
    EXPECT_THROW(awaitTask(f.engine->playPreparedLinkedAudio(prepared)), StateError);
}

// Two engines over clients of one mixer (the process's mixer is shared): speech ends for every
// engine left, whichever was made or destroyed first, with nobody pumping the mixer by hand.
TEST(DesktopAudioEngine, SpeechEndsWithASecondClientOnTheMixerInEveryOrder) {
    enum class Destroyed { none, first, second };
    for (const Destroyed destroyed : {Destroyed::none, Destroyed::first, Destroyed::second}) {
        SCOPED_TRACE(static_cast<int>(destroyed));
        auto output = std::make_shared<mixer::FakeOutputBackend::Control>();
        auto shared = std::make_shared<mixer::Mixer>(std::make_unique<mixer::FakeOutputBackend>(output));
        std::array<std::shared_ptr<SoLoudAudioEngine>, 2> engines;
        for (auto& engine : engines) {
            engine = makeDesktopAudioEngine(std::make_shared<FakeAudioPlaybackSession>(),
                                            std::make_shared<NativeSoLoudClient>(shared));
            awaitTask(engine->initialize());
        }
        if (destroyed == Destroyed::first) engines[0].reset();
        if (destroyed == Destroyed::second) engines[1].reset();
        for (const auto& engine : engines) {
            if (!engine) continue;
            bool spoken = false;
            // The lambda must outlive its coroutine, which reads the captures through it.
            auto speak = [&]() -> QCoro::Task<void> {
                co_await engine->speakCue("Bridge", std::nullopt);
                spoken = true;
            };
            auto speaking = speak();
            EXPECT_TRUE(runLoopUntil([&] {
                output->renderBlocks(4);
                return spoken;
            }, 20s));
        }
    }
}

// An engine destroyed while its start-up decodes run (and with a dispose waiting behind the
// start-up): every caller hears the end, nothing of the engine is touched after it is gone, what
// was still decoding is not left on the mixer, and the client is let go once all has ended.
TEST(DesktopAudioEngine, AnEngineDestroyedWhileItStartsUpEndsItsWorkAndLeavesNothingBehind) {
    struct Case {
        bool testKeepsClient;
        bool disposeWaits;
    };
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        SCOPED_TRACE(::testing::Message() << "keeps client " << c.testKeepsClient << ", dispose waits " << c.disposeWaits);
        auto output = std::make_shared<mixer::FakeOutputBackend::Control>();
        auto shared = std::make_shared<mixer::Mixer>(std::make_unique<mixer::FakeOutputBackend>(output));
        auto client = std::make_shared<NativeSoLoudClient>(shared);
        const std::weak_ptr<NativeSoLoudClient> clientLeft = client;
        auto engine = makeDesktopAudioEngine(std::make_shared<FakeAudioPlaybackSession>(), client);
        if (!c.testKeepsClient) client.reset();

        int ended = 0;
        std::vector<std::string> errors;
        // The lambda must outlive its coroutines, which read the captures through it.
        auto run = [&](QCoro::Task<void> step) -> QCoro::Task<void> {
            try {
                co_await std::move(step);
            } catch (const std::exception& error) {
                errors.emplace_back(error.what());
            }
            ++ended;
        };
        auto starting = run(engine->initialize());
        std::optional<QCoro::Task<void>> disposing;
        if (c.disposeWaits) disposing.emplace(run(engine->dispose()));
        ASSERT_TRUE(shared->isRunning());  // past the player's start, in its first decode
        ASSERT_EQ(ended, 0);
        const std::size_t held = shared->heldSourceCount();

        engine.reset();
        const int callers = c.disposeWaits ? 2 : 1;
        EXPECT_TRUE(runLoopUntil([&] { return ended == callers; }, 20s));
        EXPECT_TRUE(WorkerJobs::settle(5s));
        EXPECT_EQ(errors, std::vector<std::string>{});
        EXPECT_EQ(shared->heldSourceCount(), held);
        EXPECT_EQ(clientLeft.expired(), !c.testKeepsClient);
    }
}
