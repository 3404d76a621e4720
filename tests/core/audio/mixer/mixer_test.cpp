/*
 * Tests of the mixer driven by a fake output backend, where the test renders 512-frame blocks and
 * moves the backend's time by hand, so positions in the captured output are exact frames. Most
 * tests share the MixerTest fixture, which starts a mixer and collects voice-end reports; the
 * timing tests that loop over start frames build a fresh mixer per case. The checks cover
 * frame-exact timed play, pause, seek and stop after the fixed latency, clock interpolation,
 * volume and channel mixing, voice and source lifetimes, rejected input, stop and restart, and
 * device switching and loss.
 */
#include "core/audio/mixer/fake_output_backend.h"
#include "core/audio/mixer/mixer.h"
#include "core/errors/orvanta_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace orvanta::mixer {
namespace {

// Test clips are mono at 44100 Hz; a 48000 Hz clip is rejected further down.
ExportAudioClip monoClip(std::vector<float> samples) { return ExportAudioClip(std::move(samples), 44100, 1); }

// 0.01, 0.02, ... so every frame shows which source frame played.
ExportAudioClip rampClip(int frames) {
    std::vector<float> samples(static_cast<std::size_t>(frames));
    // Source frame i plays as 0.001 * (i + 1), so frame 100 reads 0.101.
    for (int i = 0; i < frames; ++i) samples[static_cast<std::size_t>(i)] = 0.001f * static_cast<float>(i + 1);
    return monoClip(std::move(samples));
}

class MixerTest : public ::testing::Test {
protected:
    // The mixer owns the backend while the test keeps fake, the shared Control, to render blocks
    // and move time.
    MixerTest() : mixer(std::make_unique<FakeOutputBackend>(fake)) {
        mixer.start();
        endedSubscription = mixer.subscribeVoiceEnded([this](VoiceId voice) { ended.push_back(voice); });
    }

    // The first captured frame at or after from whose left sample is not zero.
    std::optional<std::size_t> onset(std::size_t from = 0) const {
        for (std::size_t frame = from; frame < fake->capturedFrames(); ++frame)
            if (fake->left(frame) != 0.0f) return frame;
        return std::nullopt;
    }

    // Declared before mixer so it is built first: members are initialized in declaration order and
    // the mixer's initializer reads it.
    std::shared_ptr<FakeOutputBackend::Control> fake = std::make_shared<FakeOutputBackend::Control>();
    std::vector<VoiceId> ended;  // outlives the mixer, whose destructor reports the last ends
    Mixer mixer;
    // Declared last, so it is destroyed before the mixer.
    Subscription endedSubscription;
};

TEST(MixerTiming, TimedPlayStartsOnTheExactFrameAfterTheConstantLatency) {
    // 1023 and 1024 fall either side of a block boundary, and 1537 is one frame after the boundary
    // at 1536.
    for (const std::int64_t at : {std::int64_t{0}, std::int64_t{600}, std::int64_t{1023}, std::int64_t{1024},
                                  std::int64_t{1537}}) {
        SCOPED_TRACE(at);
        auto fake = std::make_shared<FakeOutputBackend::Control>();
        Mixer mixer(std::make_unique<FakeOutputBackend>(fake));
        mixer.start();
        // 882 frames is 20 ms at 44100 Hz.
        EXPECT_EQ(mixer.latencyFrames(), 882);  // one buffer and the margin: 20 ms
        const SourceId source = mixer.addSource(monoClip({0.25f, 0.125f}));
        mixer.play(source, 1.0f, false, at);
        // Six blocks reach frame 3071, past the latest onset, 1537 + 882 = 2419.
        fake->renderBlocks(6);
        std::size_t first = 0;
        while (first < fake->capturedFrames() && fake->left(first) == 0.0f) ++first;
        // E.g. a play at 600 first sounds on frame 1482.
        EXPECT_EQ(static_cast<std::int64_t>(first), at + mixer.latencyFrames());
        EXPECT_EQ(fake->left(first), 0.25f);
        EXPECT_EQ(fake->right(first), 0.25f);  // mono at unity on both channels
        EXPECT_EQ(fake->right(first + 1), 0.125f);
        // Commands given before any rendering are never late.
        EXPECT_EQ(mixer.lateCommandCount(), 0u);
    }
}

TEST_F(MixerTest, ClockInterpolatesBetweenCallbacksAndStandsStillWhenStopped) {
    EXPECT_EQ(mixer.clockFrames(), 0.0);
    fake->renderBlocks(2);
    // After two 512-frame blocks the clock reads their end exactly.
    EXPECT_DOUBLE_EQ(mixer.clockFrames(), 1024.0);
    fake->advanceNanos(fake->blockNanos() / 2);  // the next callback is late...
    EXPECT_DOUBLE_EQ(mixer.clockFrames(), 1024.0);  // ...so the clock waits at one buffer past the last
    fake->renderBlocks(1);
    fake->advanceNanos(-fake->blockNanos() / 2);  // half-way between callbacks
    EXPECT_NEAR(mixer.clockFrames(), 1024.0 + 256.0, 0.01);

    mixer.stop();
    const double stopped = mixer.clockFrames();
    EXPECT_DOUBLE_EQ(stopped, 1536.0);  // frames rendered so far; an earlier reading is never undercut
    fake->advanceNanos(1'000'000'000);
    // Once stopped, the clock ignores elapsed time.
    EXPECT_DOUBLE_EQ(mixer.clockFrames(), stopped);
}

TEST_F(MixerTest, PlayWithoutTimeStartsAtTheClockNowPlusLatency) {
    const SourceId click = mixer.addSource(monoClip({0.5f}));
    fake->renderBlocks(1);
    fake->advanceNanos(-fake->blockNanos() + fake->blockNanos() / 4);  // a quarter into block 1
    // The clock is rounded to a whole frame; the voice must start that frame plus the latency.
    const auto now = static_cast<std::int64_t>(std::llround(mixer.clockFrames()));
    mixer.play(click, 1.0f);
    fake->renderBlocks(4);
    EXPECT_EQ(onset(), static_cast<std::size_t>(now + mixer.latencyFrames()));
}

TEST_F(MixerTest, LateCommandsStartAtTheBuffersFirstFrameAndAreCounted) {
    const SourceId click = mixer.addSource(monoClip({0.5f}));
    fake->renderBlocks(4);  // frames 0..2047 are gone
    mixer.play(click, 1.0f, false, 0);  // due at frame 882
    fake->renderBlocks(1);
    // 2048 is the first frame of the block rendered next, the earliest one still open.
    EXPECT_EQ(onset(), 2048u);
    EXPECT_EQ(mixer.lateCommandCount(), 1u);
}

TEST_F(MixerTest, StereoSourcesKeepTheirChannelsAndVolumesMultiply) {
    const SourceId stereo = mixer.addSource(ExportAudioClip({0.5f, -0.25f}, 44100, 2));
    mixer.setGlobalVolume(0.5f);
    // Volumes multiply per channel: left 0.5 × 0.5 × 0.5 = 0.125, right -0.25 × 0.25 = -0.0625.
    mixer.play(stereo, 0.5f, false, 0);
    fake->renderBlocks(2);
    const auto first = onset();
    ASSERT_TRUE(first);
    EXPECT_EQ(fake->left(*first), 0.125f);
    EXPECT_EQ(fake->right(*first), -0.0625f);
}

TEST_F(MixerTest, AVoiceThatIgnoresTheMasterVolumePlaysAtItsOwn) {
    const SourceId source = mixer.addSource(monoClip({0.5f}));
    mixer.setGlobalVolume(0.25f);
    // The fifth argument has this voice ignore the global volume, giving 0.5 × 0.5 = 0.25, while
    // the voice at 512 gets 0.5 × 0.5 × 0.25 = 0.0625.
    mixer.play(source, 0.5f, false, 0, true);
    mixer.play(source, 0.5f, false, 512);
    fake->renderBlocks(4);
    const auto first = onset();
    ASSERT_TRUE(first);
    EXPECT_EQ(fake->left(*first), 0.25f);
    EXPECT_EQ(fake->left(*first + 512), 0.0625f);
}

TEST_F(MixerTest, OverlappingVoicesAreSummed) {
    const SourceId a = mixer.addSource(monoClip({0.125f, 0.125f}));
    const SourceId b = mixer.addSource(monoClip({0.25f}));
    mixer.play(a, 1.0f, false, 0);
    mixer.play(b, 1.0f, false, 1);
    fake->renderBlocks(2);
    // Frame 882 has only a; at 883 a's second 0.125 meets b's 0.25; at 884 both have ended.
    EXPECT_EQ(fake->left(882), 0.125f);
    EXPECT_EQ(fake->left(883), 0.375f);
    EXPECT_EQ(fake->left(884), 0.0f);
}

TEST_F(MixerTest, PausedVoiceSeeksAndResumesOnTheExactFrameOfItsTime) {
    const SourceId ramp = mixer.addSource(rampClip(2000));
    // Started paused so the position can be set before anything sounds.
    const VoiceId voice = mixer.play(ramp, 1.0f, true);
    mixer.seek(voice, 100);
    fake->renderBlocks(2);
    EXPECT_FALSE(onset().has_value());  // paused: silent
    mixer.setPaused(voice, false, 1500);
    // Resume at 1500 and pause at 1510 are both future frames, so exactly source frames 100..109
    // play.
    mixer.setPaused(voice, true, 1510);
    fake->renderBlocks(6);
    const std::size_t resume = 1500 + 882;
    EXPECT_EQ(onset(), resume);
    EXPECT_FLOAT_EQ(fake->left(resume), 0.001f * 101);  // source frame 100
    EXPECT_FLOAT_EQ(fake->left(resume + 9), 0.001f * 110);
    EXPECT_EQ(fake->left(resume + 10), 0.0f);  // paused again
    // A paused voice counts as active.
    EXPECT_TRUE(mixer.isVoiceActive(voice));
}

TEST(MixerTiming, TimedStopSilencesTheVoiceFromTheExactFrameOfItsTime) {
    for (const std::int64_t at : {std::int64_t{600}, std::int64_t{1024}, std::int64_t{1537}}) {
        SCOPED_TRACE(at);
        auto fake = std::make_shared<FakeOutputBackend::Control>();
        Mixer mixer(std::make_unique<FakeOutputBackend>(fake));
        mixer.start();
        std::vector<VoiceId> ended;
        const Subscription subscription = mixer.subscribeVoiceEnded([&](VoiceId voice) { ended.push_back(voice); });
        const SourceId ramp = mixer.addSource(rampClip(10000));
        // At the last sounding frame the ramp reads at most 0.001 × 1537, so with volume 0.1 the
        // output stays small.
        const VoiceId voice = mixer.play(ramp, 0.1f, false, 0);  // below the limiter's knee
        // A silent second voice on the same source shows that stopping one voice leaves the other
        // playing.
        const VoiceId other = mixer.play(ramp, 0.0f, false, 0);
        mixer.stopVoice(voice, at);
        fake->renderBlocks(8);
        const auto silentFrom = static_cast<std::size_t>(at + mixer.latencyFrames());
        // The last sounding frame plays source frame at - 1, 0.001 × at before the 0.1 volume; at
        // 600 that gives 0.06.
        EXPECT_NEAR(fake->left(silentFrom - 1), 0.0001 * static_cast<double>(at), 1e-6);  // plays up to its frame
        EXPECT_EQ(fake->left(silentFrom), 0.0f);
        // End reports reach the subscriber when pumpEvents runs.
        mixer.pumpEvents();
        EXPECT_EQ(ended, std::vector<VoiceId>{voice});
        EXPECT_TRUE(mixer.isVoiceActive(other));
        EXPECT_EQ(mixer.lateCommandCount(), 0u);
    }
}

TEST_F(MixerTest, VoicesReportTheirEndOnceWhetherPlayedOutOrStopped) {
    const SourceId shortClip = mixer.addSource(monoClip({0.1f}));
    const SourceId longClip = mixer.addSource(rampClip(100000));
    const VoiceId playedOut = mixer.play(shortClip, 1.0f, false, 0);
    const VoiceId first = mixer.play(longClip, 1.0f, false, 0);
    const VoiceId second = mixer.play(longClip, 1.0f, false, 0);
    // Three blocks let the one-frame clip at 882 play out while the long clips keep going.
    fake->renderBlocks(3);
    mixer.pumpEvents();
    EXPECT_EQ(ended, std::vector<VoiceId>{playedOut});

    mixer.stopSourceVoices(longClip);
    // renderBlocks returns the first frame it renders, used as the start of the silence check.
    const std::size_t from = fake->renderBlocks(1);
    EXPECT_FALSE(onset(from).has_value());  // silent from the next buffer on
    mixer.pumpEvents();
    ASSERT_EQ(ended.size(), 3u);
    EXPECT_EQ(std::set<VoiceId>(ended.begin() + 1, ended.end()), (std::set<VoiceId>{first, second}));
    EXPECT_FALSE(mixer.isVoiceActive(first));

    // Dead handles do nothing, even when their slot carries a new voice.
    const VoiceId fresh = mixer.play(longClip, 1.0f, false);
    EXPECT_NE(fresh, first);
    EXPECT_NE(fresh, second);
    mixer.stopVoice(first);
    mixer.stopVoice(second);
    mixer.setPaused(second, true);
    fake->renderBlocks(3);
    mixer.pumpEvents();
    EXPECT_TRUE(mixer.isVoiceActive(fresh));
    // None of the dead-handle calls produced another end report.
    EXPECT_EQ(ended.size(), 3u);
}

TEST_F(MixerTest, ReleasedSourceIsFreedOnlyOnceItsVoicesHaveEnded) {
    const SourceId speech = mixer.addSource(rampClip(10000));
    mixer.play(speech, 1.0f, false, 0);
    fake->renderBlocks(2);
    mixer.releaseSource(speech);
    EXPECT_FALSE(mixer.hasSource(speech));
    EXPECT_EQ(mixer.heldSourceCount(), 1u);  // the audio thread may still read it
    // A released source cannot be played, even while still held.
    EXPECT_THROW(mixer.play(speech, 1.0f), StateError);
    fake->renderBlocks(1);
    mixer.pumpEvents();
    // Once its voice has ended and events are pumped, the held source is freed.
    EXPECT_EQ(mixer.heldSourceCount(), 0u);
    EXPECT_EQ(ended.size(), 1u);

    const SourceId idle = mixer.addSource(monoClip({0.1f}));
    mixer.releaseSource(idle);
    EXPECT_EQ(mixer.heldSourceCount(), 0u);  // nothing could touch it: freed at once
}

TEST_F(MixerTest, RunningOutOfVoicesIsAnErrorUntilOneEnds) {
    const SourceId source = mixer.addSource(rampClip(1000));
    // kMaxVoices plays fill every voice slot.
    for (int i = 0; i < kMaxVoices; ++i) mixer.play(source, 0.001f, false, 0);
    EXPECT_THROW(mixer.play(source, 1.0f), StateError);
    fake->renderBlocks(4);  // all of them play out
    EXPECT_NO_THROW(mixer.play(source, 1.0f));  // play takes the ended voices back itself
}

TEST_F(MixerTest, RejectsWhatItCannotPlay) {
    EXPECT_THROW(mixer.addSource(ExportAudioClip({0.1f}, 48000, 1)), ArgumentError);
    EXPECT_THROW(mixer.addSource(ExportAudioClip({0.1f, 0.1f, 0.1f}, 44100, 3)), ArgumentError);
    // An unknown source id is a StateError, not an ArgumentError.
    EXPECT_THROW(mixer.play(12345, 1.0f), StateError);

    // Samples that are not numbers play as silence rather than poisoning the mix.
    const SourceId broken = mixer.addSource(monoClip({std::numeric_limits<float>::quiet_NaN(), 0.25f}));
    mixer.play(broken, 1.0f, false, 0);
    fake->renderBlocks(2);
    EXPECT_EQ(fake->left(882), 0.0f);
    // The NaN frame is silent and the next frame plays normally.
    EXPECT_EQ(fake->left(883), 0.25f);

    mixer.stop();
    // A stopped mixer refuses to play.
    EXPECT_THROW(mixer.play(broken, 1.0f), StateError);
}

TEST_F(MixerTest, StopEndsEveryVoiceButKeepsSourcesVolumeAndClock) {
    const SourceId source = mixer.addSource(rampClip(100000));
    mixer.setGlobalVolume(0.5f);
    mixer.play(source, 1.0f, false, 0);
    fake->renderBlocks(3);
    mixer.stop();
    EXPECT_EQ(ended.size(), 1u);  // reported before stop returns
    EXPECT_TRUE(mixer.hasSource(source));

    mixer.setGlobalVolume(0.25f);  // while stopped
    mixer.start();
    // Restarting keeps the clock where it stopped: three blocks, 1536 frames.
    EXPECT_DOUBLE_EQ(mixer.clockFrames(), 1536.0);
    mixer.play(source, 1.0f, false, 1536);
    const std::size_t from = fake->renderBlocks(3);
    const auto first = onset(from);
    ASSERT_TRUE(first);
    // Played at 1536 right after restart, it sounds 882 frames into the new render.
    EXPECT_EQ(*first - from, 882u);
    // The global volume set while stopped applies: 0.001 × 0.25.
    EXPECT_FLOAT_EQ(fake->left(*first), 0.001f * 0.25f);
}

TEST_F(MixerTest, DevicesKeepTheirIdsAndSwitchingKeepsVoicesAndClock) {
    auto devices = mixer.devices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].name, "Fake Speakers");
    EXPECT_TRUE(devices[0].isDefault);
    fake->devices = {{"USB Interface", false}, {"Fake Headphones", false}};
    devices = mixer.devices();
    EXPECT_EQ(devices[0].id, 2);  // new device, new id
    EXPECT_EQ(devices[1].id, 1);  // same device, same id

    const SourceId ramp = mixer.addSource(rampClip(5000));
    mixer.play(ramp, 1.0f, false, 0);
    fake->renderBlocks(2);  // frames 882..1023 play source frames 0..141
    mixer.switchDevice(1);
    EXPECT_EQ(fake->openDevice, "Fake Headphones");
    EXPECT_EQ(mixer.currentDevice(), 1);
    // Switching does not move the clock.
    EXPECT_DOUBLE_EQ(mixer.clockFrames(), 1024.0);
    fake->renderBlocks(1);
    // Frame 1024 plays source frame 142 (0.001 × 143), right after 141, where the old device left
    // off.
    EXPECT_FLOAT_EQ(fake->left(1024), 0.001f * 143);  // the voice goes on where it was

    fake->failingDevices.insert("USB Interface");
    // Opening a failing device throws IoError and leaves the previous device open.
    EXPECT_THROW(mixer.switchDevice(2), IoError);
    EXPECT_EQ(fake->openDevice, "Fake Headphones");  // the previous device stays
    EXPECT_EQ(mixer.currentDevice(), 1);
    // An unknown id is an IoError too, and neither failure stops the mixer.
    EXPECT_THROW(mixer.switchDevice(99), IoError);
    EXPECT_TRUE(mixer.isRunning());
    mixer.stop();
    // Switching needs a running mixer.
    EXPECT_THROW(mixer.switchDevice(1), StateError);
}

TEST_F(MixerTest, LostDeviceFallsBackToTheDefault) {
    // Listing devices gives them ids, after which id 1 is Fake Headphones.
    mixer.devices();
    mixer.switchDevice(1);
    // Nothing is lost yet, so recovery reports nothing.
    EXPECT_FALSE(mixer.recoverLostDevice().has_value());
    fake->lost = true;
    const auto lost = mixer.recoverLostDevice();
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->id, 1);
    EXPECT_EQ(lost->name, "Fake Headphones");
    // After recovery the fake's open device name is empty and currentDevice has no value, while
    // the mixer keeps running.
    EXPECT_EQ(fake->openDevice, "");
    EXPECT_FALSE(mixer.currentDevice().has_value());
    EXPECT_TRUE(mixer.isRunning());
}

}  // namespace
}  // namespace orvanta::mixer
