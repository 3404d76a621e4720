/*
 * Runs the mixer on real threads. The first test schedules twenty clicks ahead of the clock on a
 * capture backend while a second thread keeps reading the clock. It then checks that each click
 * starts exactly one output latency after its scheduled frame, that no command arrived late and
 * that every voice reported its end. The second test plays a clip through SDL's dummy driver until
 * the voice-ended event arrives or five seconds pass.
 */
#include "core/audio/mixer/capture_output_backend.h"
#include "core/audio/mixer/mixer.h"
#include "core/audio/mixer/sdl_output_backend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace orvanta::mixer {
namespace {

using namespace std::chrono_literals;

// Real threads: the capture backend's audio thread, the UI side and a reader of the clock.
TEST(MixerThreads, ClicksScheduledAheadLandOnTheirFramesWhileAnotherThreadReadsTheClock) {
    auto backend = std::make_unique<CaptureOutputBackend>(44100);
    // Keeps a handle on the recording before the backend is moved into the mixer, so the test can
    // still read what was captured.
    const auto recording = backend->recording();
    Mixer mixer(std::move(backend));
    int endedCount = 0;
    auto endedSubscription = mixer.subscribeVoiceEnded([&](VoiceId) { ++endedCount; });
    // Each click is three mono samples of 0.25, far shorter than the 1000-frame spacing, so every
    // click shows up as its own run of non-zero frames.
    const SourceId click = mixer.addSource(ExportAudioClip({0.25f, 0.25f, 0.25f}, 44100, 1));
    mixer.start();

    std::atomic<bool> done{false};
    std::thread reader([&] {
        double last = 0.0;
        // The clock must never go backwards while the audio thread advances it: each reading is
        // compared with the one before.
        while (!done.load()) {
            const double now = mixer.clockFrames();
            EXPECT_GE(now, last);
            last = now;
            std::this_thread::sleep_for(200us);
        }
    });

    // Scheduling starts 512 frames past the current clock so the first click is still in the
    // future when its command reaches the audio thread.
    const auto base = static_cast<std::int64_t>(mixer.clockFrames()) + 512;
    constexpr int kClicks = 20;
    for (int i = 0; i < kClicks; ++i) mixer.play(click, 1.0f, false, base + 1000 * i);
    // The wait ends once the capture passes the last click's frame plus the output latency plus
    // 1024 frames of margin, for example base + 19000 + latency + 1024.
    const std::int64_t last = base + 1000 * (kClicks - 1) + mixer.latencyFrames() + 1024;
    while (static_cast<std::int64_t>(recording->frames.load()) < last) {
        // Pumping in the wait loop lets the voice-ended notifications reach the subscription that
        // counts them.
        mixer.pumpEvents();
        std::this_thread::sleep_for(2ms);
    }
    mixer.stop();
    done.store(true);
    reader.join();

    const auto kept = recording->kept();
    std::vector<std::int64_t> onsets;
    // The capture is interleaved stereo, so frame f's left sample is at index 2f. An onset is a
    // non-zero left sample that follows a zero one, or one at frame 0.
    for (std::size_t frame = 0; frame + 1 < kept.size() / 2; ++frame)
        if (kept[2 * frame] != 0.0f && (frame == 0 || kept[2 * frame - 2] == 0.0f))
            onsets.push_back(static_cast<std::int64_t>(frame));
    ASSERT_EQ(onsets.size(), static_cast<std::size_t>(kClicks));
    // Every click lands exactly latencyFrames after its scheduled frame, for example click 3 at
    // base + 3000 + latency.
    for (int i = 0; i < kClicks; ++i) EXPECT_EQ(onsets[i], base + 1000 * i + mixer.latencyFrames());
    EXPECT_EQ(mixer.lateCommandCount(), 0u);
    EXPECT_EQ(endedCount, kClicks);
}

// SDL's dummy driver (the tests' SDL_AUDIODRIVER) stands for a device that plays.
TEST(MixerThreads, SdlOutputPlaysAVoiceToItsEnd) {
    Mixer mixer(std::make_unique<SdlOutputBackend>());
    const SourceId source = mixer.addSource(ExportAudioClip(std::vector<float>(2048, 0.1f), 44100, 1));
    mixer.start();
    bool ended = false;
    auto endedSubscription = mixer.subscribeVoiceEnded([&](VoiceId) { ended = true; });
    mixer.play(source, 1.0f);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        mixer.pumpEvents();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(ended);
    // The clip is 2048 frames long, so a voice that played to its end has moved the clock past
    // that.
    EXPECT_GT(mixer.clockFrames(), 2048.0);
    mixer.stop();
}

}  // namespace
}  // namespace orvanta::mixer
