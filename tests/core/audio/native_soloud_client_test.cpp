/*
 * Tests NativeSoLoudClient mostly over a shared mixer whose fake backend renders 512-frame blocks
 * only when the test asks, so sample positions can be checked exactly. It covers loading tones
 * from WAV bytes, assets and files, and errors that name the failing input. It also covers deinit
 * ending voices and freeing sources, pending loads discarded across a restart, device listing and
 * loss, and output that cannot reopen. Further tests share one mixer between clients, and check
 * real output through SDL's disk driver and a missing driver. The await helpers block on a task
 * and rethrow its error.
 */
#include "core/audio/audio_cue_tone_library.h"
#include "core/audio/click_sound_set_assets.h"
#include "core/audio/mixer/fake_output_backend.h"
#include "core/audio/mixer/mixer.h"
#include "core/audio/native_soloud_client.h"
#include "core/audio/wave_file_encoder.h"
#include "core/errors/orvanta_error.h"
#include "support/temp_dir.h"

#include <QCoro/QCoroTask>
#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace orvanta {
namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;
using mixer::FakeOutputBackend;

// Waits for a task and rethrows its error (QCoro::waitFor never returns from a task that throws).
template <typename T>
T await(QCoro::Task<T> task) {
    std::optional<T> result;
    std::exception_ptr error;
    QCoro::waitFor([&]() -> QCoro::Task<void> {
        try {
            // Exceptions are caught inside the wrapper coroutine and carried out through error, so
            // the caller sees them as thrown by await.
            result = co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
    }());
    if (error) std::rethrow_exception(error);
    // result is set whenever no error was caught, so dereferencing it is only reached after a
    // successful co_await.
    return *result;
}

// Same as the template above, for tasks that yield no value.
void await(QCoro::Task<void> task) {
    std::exception_ptr error;
    QCoro::waitFor([&]() -> QCoro::Task<void> {
        try {
            co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
    }());
    if (error) std::rethrow_exception(error);
}

QByteArray toneBytes(AudioCueType type) { return AudioCueToneLibrary::buildWaveFile(*AudioCueToneLibrary::specFor(type)); }

class NativeSoLoudClientTest : public ::testing::Test {
protected:
    NativeSoLoudClientTest()
        : mixer(std::make_shared<mixer::Mixer>(std::make_unique<FakeOutputBackend>(fake))), client(mixer) {
        await(client.init());
        // Every test starts from an initialized client with default limiter settings.
        client.setLimiter(AudioLimiterSettings{});
    }

    // Returns the first frame at or after from whose left sample is non-zero, or nullopt if the
    // capture is silent from there on.
    std::optional<std::size_t> onset(std::size_t from = 0) const {
        for (std::size_t frame = from; frame < fake->capturedFrames(); ++frame)
            if (fake->left(frame) != 0.0f) return frame;
        return std::nullopt;
    }

    std::shared_ptr<FakeOutputBackend::Control> fake = std::make_shared<FakeOutputBackend::Control>();
    std::shared_ptr<mixer::Mixer> mixer;
    NativeSoLoudClient client;
};

TEST_F(NativeSoLoudClientTest, ToneLoadedFromWavBytesPlaysUnchangedOnTheFrameOfItsTime) {
    const auto tone = await(client.loadBytes("generated://cue/high_pulse.wav", toneBytes(AudioCueType::highPulse)));
    EXPECT_EQ(client.sourceDuration(tone), 120000us);
    fake->renderBlocks(3);
    // Three blocks are 1536 frames, and 1536 * 1000000 / 44100 truncates to 34829 microseconds.
    EXPECT_EQ(client.clockTime(), microseconds(1536 * 1'000'000LL / 44100));
    EXPECT_EQ(client.outputLatency(), 20ms);  // 882 frames

    const AudioClockTime at = 50ms;  // frame 2205
    client.play(tone, 1.0, {.at = at});
    fake->renderBlocks(20);
    // 50 ms at 44100 Hz is frame 2205. Adding the 882-frame latency puts sample 0 at frame 3087,
    // and since that sample is 0 the first audible frame is 3088.
    ASSERT_EQ(onset(), 2205u + 882u + 1u);  // the tone's first sample is 0
    // 0.35 lies below the limiter's knee: the samples come out exactly as decoded from 16 bits.
    const auto samples = AudioCueToneLibrary::synthesize(*AudioCueToneLibrary::specFor(AudioCueType::highPulse));
    for (std::size_t i = 0; i < samples.size(); i += 97) {
        // The expected value is the synthesized sample rounded to 16-bit PCM and scaled back by
        // 1/32768, checked every 97th sample on both channels.
        const float expected = static_cast<float>(WaveFileEncoder::toPcm16(samples[i])) / 32768.0f;
        ASSERT_EQ(fake->left(3087 + i), expected) << i;
        ASSERT_EQ(fake->right(3087 + i), expected) << i;
    }
    EXPECT_EQ(client.lateCommandCount(), 0u);
}

TEST_F(NativeSoLoudClientTest, LoadsEveryClickKitSampleFromTheResources) {
    // Each of the six click kits must supply four samples, each lasting between 20 and 200 ms.
    for (const auto set : {ClickSoundSet::tock, ClickSoundSet::blip, ClickSoundSet::drumKit, ClickSoundSet::hype,
                           ClickSoundSet::metalKit, ClickSoundSet::mightyKit}) {
        const auto assets = ClickSoundSetAssets::forSoundSet(set);
        for (const QString& path : {assets.accentHigh, assets.accentLow, assets.normal, assets.subdivision}) {
            SCOPED_TRACE(path.toStdString());
            const auto source = await(client.loadAsset(path));
            EXPECT_GT(client.sourceDuration(source), 20ms);
            EXPECT_LT(client.sourceDuration(source), 200ms);
        }
    }
}

TEST_F(NativeSoLoudClientTest, BadInputFailsWithAnErrorNamingIt) {
    testing::TempDir dir;
    QFile text(dir.filePath("notes.wav"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("these are not samples");
    text.close();
    // Only the first 30 bytes of this tone are used for the truncated-bytes case.
    const QByteArray tone = toneBytes(AudioCueType::lowPulse);

    struct Case {
        const char* what;
        std::function<QCoro::Task<SoLoudSourceHandle>()> load;
        QString named;
    };
    const std::vector<Case> cases{
        {"missing asset", [&] { return client.loadAsset("assets/audio/click_kits/none/none.wav"); },
         "assets/audio/click_kits/none/none.wav"},
        {"missing file", [&] { return client.loadFile(dir.filePath("gone.wav")); }, dir.filePath("gone.wav")},
        {"not audio", [&] { return client.loadFile(dir.filePath("notes.wav")); }, dir.filePath("notes.wav")},
        {"empty bytes", [&] { return client.loadBytes("generated://empty.wav", {}); }, "generated://empty.wav"},
        {"truncated bytes", [&] { return client.loadBytes("generated://cut.wav", tone.left(30)); },
         "generated://cut.wav"},
    };
    // Every case must throw an OrvantaError whose text contains the path or key it was given. A
    // load that succeeds is recorded as a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            await(c.load());
            ADD_FAILURE() << "loaded";
        } catch (const OrvantaError& error) {
            EXPECT_TRUE(error.text().contains(c.named)) << error.text().toStdString();
        }
    }
    // Failed loads must leave no source held by the mixer.
    EXPECT_EQ(mixer->heldSourceCount(), 0u);
}

TEST_F(NativeSoLoudClientTest, ALoadThatOutlivesDeinitIsDropped) {
    auto pending = client.loadBytes("generated://cue/mid_pulse.wav", toneBytes(AudioCueType::midPulse));
    // The load is still pending when the client is deinitialized. Even after a fresh init it must
    // fail with StateError and keep no source.
    client.deinit();
    await(client.init());
    EXPECT_THROW(await(std::move(pending)), StateError);
    EXPECT_EQ(mixer->heldSourceCount(), 0u);
    client.deinit();
    // Loading on a deinitialized client fails with StateError.
    EXPECT_THROW(await(client.loadBytes("k", toneBytes(AudioCueType::midPulse))), StateError);
}

TEST_F(NativeSoLoudClientTest, ReportsEndedVoicesAndDeinitEndsAndFreesEverything) {
    std::vector<SoLoudVoiceHandle> ended;
    auto subscription = client.voiceEnded().subscribe([&](const SoLoudVoiceHandle& voice) { ended.push_back(voice); });
    const auto tone = await(client.loadBytes("generated://cue/low_pulse.wav", toneBytes(AudioCueType::lowPulse)));
    const auto played = client.play(tone, 1.0);
    // The paused voice never ends by itself, so only the played one is reported after rendering
    // and pumping.
    const auto held = client.play(tone, 1.0, {.paused = true});
    fake->renderBlocks(20);
    client.pumpEvents();
    EXPECT_EQ(ended, std::vector<SoLoudVoiceHandle>{played});

    // deinit reports the still-paused voice as ended at once, without a pump, frees every source
    // and makes later play calls throw StateError.
    client.deinit();
    EXPECT_EQ(ended, (std::vector<SoLoudVoiceHandle>{played, held}));
    EXPECT_FALSE(client.isInitialized());
    EXPECT_EQ(mixer->heldSourceCount(), 0u);
    EXPECT_THROW(client.play(tone, 1.0), StateError);
}

TEST_F(NativeSoLoudClientTest, InitAndDeinitCyclesKeepNothingAndTheClockRunsOn) {
    double clock = 0.0;
    // The client is already initialized by the fixture when init is called on the first cycle. A
    // second deinit in a row must do nothing harmful. The mixer's clock keeps rising across all 50
    // cycles.
    for (int cycle = 0; cycle < 50; ++cycle) {
        await(client.init());
        const auto tone = await(client.loadBytes("generated://cue/low_pulse.wav", toneBytes(AudioCueType::lowPulse)));
        client.play(tone, 0.5);
        fake->renderBlocks(2);
        EXPECT_GT(mixer->clockFrames(), clock);
        clock = mixer->clockFrames();
        client.deinit();
        client.deinit();
    }
    EXPECT_EQ(mixer->heldSourceCount(), 0u);
}

TEST_F(NativeSoLoudClientTest, ListsAndChangesDevices) {
    const auto devices = client.listPlaybackDevices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[1], (SoLoudPlaybackDevice{1, "Fake Headphones", false}));
    // The fake backend offers two devices, and choosing index 1 opens the device named Fake
    // Headphones.
    client.changeDevice(devices[1]);
    EXPECT_EQ(client.currentDeviceId(), 1);
    EXPECT_EQ(fake->openDevice, "Fake Headphones");

    std::vector<SoLoudPlaybackDevice> lost;
    auto subscription = client.playbackDeviceLost().subscribe([&](const SoLoudPlaybackDevice& d) { lost.push_back(d); });
    // When the open device is lost, pumping reports it once, clears the current device id and
    // leaves the client initialized.
    fake->lost = true;
    client.pumpEvents();
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].name, "Fake Headphones");
    EXPECT_FALSE(client.currentDeviceId().has_value());
    EXPECT_TRUE(client.isInitialized());
}

TEST_F(NativeSoLoudClientTest, OutputThatFellOverKeepsNothingForTheNextLife) {
    await(client.loadBytes("generated://cue/low_pulse.wav", toneBytes(AudioCueType::lowPulse)));
    // With both the device and the default failing, the client ends up uninitialized. deinit still
    // frees the loaded source, and init throws IoError until the default can open again.
    fake->failDefault = true;  // the device goes and the default cannot open either
    fake->lost = true;
    client.pumpEvents();
    EXPECT_FALSE(client.isInitialized());
    client.deinit();
    EXPECT_EQ(mixer->heldSourceCount(), 0u);
    EXPECT_THROW(await(client.init()), IoError);
    fake->failDefault = false;
    await(client.init());
    EXPECT_TRUE(client.isInitialized());
}

// Clients share the process's mixer (the engine's, the device service's, the clip loader's). A
// client made while the player runs skips init, as the engine does; nobody pumps by hand here.
TEST(NativeSoLoudClientsOnOneMixer, EachHearsItsOwnVoicesEndWhicheverIsMadeOrDestroyedFirst) {
    enum class Destroyed { none, first, second };
    // For each case the two clients share one mixer: the second is made while the first already
    // runs, then optionally one of them is destroyed. The survivors must each see only their own
    // voice end.
    for (const Destroyed destroyed : {Destroyed::none, Destroyed::first, Destroyed::second}) {
        SCOPED_TRACE(static_cast<int>(destroyed));
        auto fake = std::make_shared<FakeOutputBackend::Control>();
        auto shared = std::make_shared<mixer::Mixer>(std::make_unique<FakeOutputBackend>(fake));
        std::array<std::unique_ptr<NativeSoLoudClient>, 2> clients;
        clients[0] = std::make_unique<NativeSoLoudClient>(shared);
        await(clients[0]->init());
        clients[1] = std::make_unique<NativeSoLoudClient>(shared);
        if (destroyed == Destroyed::first) clients[0].reset();
        if (destroyed == Destroyed::second) clients[1].reset();
        for (const auto& client : clients) {
            if (!client) continue;
            std::vector<SoLoudVoiceHandle> ended;
            auto subscription =
                client->voiceEnded().subscribe([&](const SoLoudVoiceHandle& voice) { ended.push_back(voice); });
            const auto tone = await(client->loadBytes("generated://cue/low_pulse.wav", toneBytes(AudioCueType::lowPulse)));
            const auto voice = client->play(tone, 1.0);
            // Each loop pass renders one block until the voice-ended notification has reached this
            // client's subscription.
            EXPECT_TRUE(testing::runLoopUntil([&] {
                fake->renderBlocks(1);
                return !ended.empty();
            }));
            EXPECT_EQ(ended, std::vector<SoLoudVoiceHandle>{voice});
        }
    }
}

// SDL's disk driver writes what the device would play into a file: the tone is in it.
TEST(NativeSoLoudClientOnSdl, DiskDriverOutputHoldsTheTone) {
    testing::TempDir dir;
    const QString output = dir.filePath("out.raw");
    // The driver and its output file are set before init starts SDL's audio. Afterwards the driver
    // is set back to dummy for the tests that follow.
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", output.toUtf8());
    {
        NativeSoLoudClient client;
        await(client.init());
        const auto tone = await(client.loadBytes("generated://cue/max_signal.wav", toneBytes(AudioCueType::maxSignal)));
        bool ended = false;
        auto subscription = client.voiceEnded().subscribe([&](const SoLoudVoiceHandle&) { ended = true; });
        client.play(tone, 1.0);
        EXPECT_TRUE(testing::runLoopUntil([&] { return ended; }, 10s));
        // Waits 50 ms more after the voice ends before deinit, so that the file holds the frames
        // that were played.
        testing::runLoopFor(50ms);
        client.deinit();
    }
    qputenv("SDL_AUDIODRIVER", "dummy");

    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    // The file holds interleaved stereo floats, so count is the number of frames and frames[2f] is
    // frame f's left sample.
    const auto* frames = reinterpret_cast<const float*>(raw.constData());
    const std::size_t count = static_cast<std::size_t>(raw.size()) / (2 * sizeof(float));
    std::size_t first = 0;
    while (first < count && frames[2 * first] == 0.0f) ++first;
    const auto samples = AudioCueToneLibrary::synthesize(*AudioCueToneLibrary::specFor(AudioCueType::maxSignal));
    ASSERT_GE(count, first + samples.size());
    // The first non-zero frame holds sample 1, on the assumption that sample 0 is silent, so
    // sample i sits at frame first + i - 1. Every 101st sample is compared with its 16-bit
    // rounding.
    for (std::size_t i = 1; i < samples.size(); i += 101) {
        const float expected = static_cast<float>(WaveFileEncoder::toPcm16(samples[i])) / 32768.0f;
        ASSERT_EQ(frames[2 * (first + i - 1)], expected) << i;
    }
}

TEST(NativeSoLoudClientOnSdl, InitWithoutAnAudioDeviceFailsReadably) {
    // An unknown driver makes init throw IoError with a readable prefix, and the client stays
    // uninitialized.
    qputenv("SDL_AUDIODRIVER", "no_such_driver");
    NativeSoLoudClient client;
    try {
        await(client.init());
        ADD_FAILURE() << "started";
    } catch (const IoError& error) {
        EXPECT_TRUE(error.text().startsWith("Audio output is unavailable: ")) << error.text().toStdString();
    }
    EXPECT_FALSE(client.isInitialized());
    qputenv("SDL_AUDIODRIVER", "dummy");
}

}  // namespace
}  // namespace orvanta
