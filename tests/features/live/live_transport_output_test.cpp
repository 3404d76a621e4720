// The transport, the click engine, the audio engine and the mixer together, on the fake backend's
// virtual clock: every click lands on the output frame of its pulse.
#include "support/await_task.h"
#include "core/audio/fakes/burst_click_kit_client.h"
#include "core/audio/fakes/click_onsets.h"
#include "core/audio/fakes/fake_audio_playback_session.h"
#include "core/audio/fakes/fake_engine_companions.h"
#include "core/audio/mixer/fake_output_backend.h"
#include "core/audio/mixer/mixer.h"
#include "core/audio/native_soloud_client.h"
#include "core/audio/soloud_audio_engine.h"
#include "features/live/audio_engine_live_metronome_transport.h"
#include "features/live/manual_scheduler.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvanta;
using namespace orvanta::testing;
using std::chrono::microseconds;

// Wires the real audio path end to end. The fake output backend feeds a Mixer, which is driven by
// a SoLoud client that plays burst clicks, under the SoLoud audio engine. The live metronome
// transport runs on a manual scheduler. The test advances the output clock only by rendering
// blocks and fires each pulse once its due time has been rendered. It then searches the captured
// output for click onsets, checking each onset's frame against its pulse time at 44.1 kHz plus
// mixer latency, its burst length, and its level at half volume.
TEST(LiveTransportOnMixer, PlaysASequenceOnItsSampleGridWithTheChosenKitAndVolume) {
    auto output = std::make_shared<mixer::FakeOutputBackend::Control>();
    auto mixer = std::make_shared<mixer::Mixer>(std::make_unique<mixer::FakeOutputBackend>(output));
    auto client = std::make_shared<BurstClickKitClient>(std::make_shared<NativeSoLoudClient>(mixer));
    auto engine = std::make_shared<SoLoudAudioEngine>(std::make_shared<FakeAudioPlaybackSession>(), client,
                                                      recordingCompanions());
    auto scheduler = std::make_shared<ManualScheduler>();
    AudioEngineLiveMetronomeTransport transport(engine, scheduler);

    // Start a little after the output's first frame, as in a real session.
    awaitTask(engine->initialize());
    // Three rendered blocks move the clock off zero, so the test covers a run whose start is not
    // the output's first frame.
    output->renderBlocks(3);
    const AudioClockTime start = engine->audioClockNow();

    const std::vector<MetronomeClickEngineConfig> sequence{
        {120, 2, 4, Subdivision::two, {AccentLevel::high, AccentLevel::mute}},
        {60, 1, 4, Subdivision::one, {AccentLevel::low}},
        {240, 2, 8, Subdivision::one, {AccentLevel::normal, AccentLevel::normal}}};
    awaitTask(transport.start(LiveMetronomeTransportConfig{.clickSoundSet = ClickSoundSet::metalKit,
                                                           .masterVolumePercent = 50},
                              [](const MetronomeBeatTick&) {}, sequence));
    // Pulses due at 0, 250, 500 (muted), 750, 1000, 2000, 2125 ms of the run; the UI loop serves each
    // one up to a buffer late.
    for (int pulse = 1; pulse < 7; ++pulse) {
        // Due time is the current pulse's time plus the scheduler's next delay. Rendering whole
        // blocks until the clock reaches it fires each pulse up to one block late, which
        // scheduling ahead must absorb.
        const AudioClockTime due = transport.currentPulseTime().value() + scheduler->nextDelay();
        while (engine->audioClockNow() < due) output->renderBlocks(1);
        ASSERT_TRUE(scheduler->fireNext());
    }
    // Four extra blocks let the last click's sound reach the capture before the audio stops.
    output->renderBlocks(4);
    awaitTask(transport.stopAllAudio());

    struct Expected { std::int64_t dueMicros; int length; };
    // Six onsets for seven pulses, because the pulse at 500 ms is muted.
    const std::vector<Expected> expected{{0, 96}, {250'000, 32}, {750'000, 32}, {1'000'000, 48},
                                         {2'000'000, 64}, {2'125'000, 64}};
    const auto onsets = findOnsets(output->captured, 0);
    ASSERT_EQ(onsets.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<std::int64_t>(onsets[i].frame),
                  std::llround((start.count() + expected[i].dueMicros) * 0.0441) + mixer->latencyFrames());
        EXPECT_EQ(onsets[i].length, expected[i].length);
        // Every click has the kit's amplitude halved by the 50 % master volume, whatever its
        // accent.
        EXPECT_FLOAT_EQ(onsets[i].level, BurstClickKit::amplitude * 0.5f);
    }
    // No command reached the mixer after the frame it was meant for.
    EXPECT_EQ(mixer->lateCommandCount(), 0u);
}
