// The engine over the real mixer: on the fake backend's virtual clock (exact frames) and on SDL's
// disk and missing drivers.
#include "core/audio/audio_cue_tone_library.h"
#include "core/decoding/audio_file_decoder.h"
#include "core/audio/mixer/fake_output_backend.h"
#include "core/audio/mixer/mixer.h"
#include "core/audio/mixer/sdl_output_backend.h"
#include "core/audio/native_soloud_client.h"
#include "core/audio/soloud_audio_engine.h"
#include "core/errors/orvanta_error.h"
#include "support/await_task.h"
#include "core/audio/fakes/click_onsets.h"
#include "core/audio/fakes/fake_audio_playback_session.h"
#include "core/audio/fakes/fake_engine_companions.h"
#include "support/temp_dir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

// Rounds a clock value, counted in microseconds, to frames at 44100 Hz: 10'000 µs gives 441.
std::int64_t framesOf(AudioClockTime time) { return std::llround(time.count() * 44100.0 / 1e6); }

// The engine over a mixer on the fake backend.
struct MixerEngineFixture {
    std::shared_ptr<mixer::FakeOutputBackend::Control> output = std::make_shared<mixer::FakeOutputBackend::Control>();
    std::shared_ptr<mixer::Mixer> mixer =
        std::make_shared<mixer::Mixer>(std::make_unique<mixer::FakeOutputBackend>(output));
    std::shared_ptr<NativeSoLoudClient> client = std::make_shared<NativeSoLoudClient>(mixer);
    SoLoudAudioEngine engine{std::make_shared<FakeAudioPlaybackSession>(), client, recordingCompanions()};

    // The backend captures interleaved stereo, so frame n starts at float 2n; captured(1024) skips
    // 2048 floats.
    std::span<const float> captured(std::size_t fromFrame = 0) const {
        return std::span<const float>(output->captured).subspan(2 * fromFrame);
    }
};

// Decodes a bundled asset and keeps only the first channel of each frame by stepping over
// channelCount samples at a time; a failed open is reported but the test goes on.
std::vector<float> decodedAsset(const QString& path) {
    QFile file(NativeSoLoudClient::assetResourcePath(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const ExportAudioClip clip = AudioFileDecoder().decodeBytes(file.readAll(), path);
    const auto samples = clip.samples();
    std::vector<float> mono;
    for (std::size_t i = 0; i < samples.size(); i += static_cast<std::size_t>(clip.channelCount()))
        mono.push_back(samples[i]);
    return mono;
}

}  // namespace

// Master 0.5 times channel 0.5 gives 0.25: the click must start at its frame plus the mixer
// latency, sound at 0.25 of the asset on both channels, with silence before it.
TEST(SoLoudAudioEngineOnMixer, ClickLandsOnTheFrameOfItsStartTimeAtChannelTimesMasterVolume) {
    MixerEngineFixture f;
    awaitTask(f.engine.initialize());
    f.engine.selectClickSoundSet(ClickSoundSet::blip);
    f.engine.setMasterVolume(0.5);
    f.engine.setClickChannelVolume(ClickSoundVariant::accentHigh, 0.5);

    const AudioClockTime at(10'000);  // frame 441
    f.engine.playClick(AccentLevel::high, at);
    f.output->renderBlocks(8);

    const std::vector<float> click = decodedAsset("assets/audio/click_kits/blip/blip_accent_high.wav");
    // With at = 10'000 µs this is frame 441 plus latencyFrames.
    const std::size_t first = static_cast<std::size_t>(framesOf(at) + f.mixer->latencyFrames());
    const auto out = f.captured();
    for (std::size_t frame = 0; frame < first; ++frame) ASSERT_EQ(out[2 * frame], 0.0f) << frame;
    // Only the first 2000 frames, or fewer for a shorter click, are compared.
    for (std::size_t i = 0; i < std::min<std::size_t>(click.size(), 2000); ++i) {
        ASSERT_NEAR(out[2 * (first + i)], click[i] * 0.25f, 1e-6f) << i;
        ASSERT_EQ(out[2 * (first + i)], out[2 * (first + i) + 1]) << "mono plays on both channels";
    }
}

TEST(SoLoudAudioEngineOnMixer, StopSilencesClicksAndCuesFromTheNextBuffer) {
    MixerEngineFixture f;
    awaitTask(f.engine.initialize());
    f.engine.setMasterVolume(0.5);
    awaitTask(f.engine.playCue(AudioCue{.type = AudioCueType::maxSignal, .volumePercent = 100}));
    f.engine.playClick(AccentLevel::normal);
    // A click already handed over for a later frame must not sound after the stop either.
    f.engine.playClick(AccentLevel::high, f.engine.audioClockNow() + std::chrono::milliseconds(100));
    f.output->renderBlocks(3);
    const auto sounding = findOnsets(f.captured(1024), 0);
    ASSERT_FALSE(sounding.empty()) << "the tone sounds before the stop";

    awaitTask(f.engine.stop());
    // Checks start at the frame renderBlocks returns, so only output rendered after the stop must
    // be silent on both channels.
    const std::size_t next = f.output->renderBlocks(20);
    EXPECT_TRUE(findOnsets(f.captured(next), 0, 0.0f).empty());
    EXPECT_TRUE(findOnsets(f.captured(next), 1, 0.0f).empty());
    EXPECT_TRUE(f.engine.isInitialized());
}

// Fifty initialize/dispose cycles: each life must hold exactly 24 + 5 mixer sources and hand all
// of them back, so a leak or a missed reload shows as a wrong count in some life.
TEST(SoLoudAudioEngineOnMixer, FiftyLivesLoadEverythingAgainAndFreeIt) {
    MixerEngineFixture f;
    for (int life = 0; life < 50; ++life) {
        SCOPED_TRACE(life);
        awaitTask(f.engine.initialize());
        ASSERT_EQ(f.mixer->heldSourceCount(), 24u + 5u);
        f.engine.playClick(AccentLevel::high);
        f.output->renderBlocks(1);
        awaitTask(f.engine.dispose());
        ASSERT_EQ(f.mixer->heldSourceCount(), 0u);
        ASSERT_FALSE(f.engine.isInitialized());
    }
}

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    // Records the old value and whether it was set, then overwrites; setting one name twice
    // records it twice.
    void set(const char* name, const QByteArray& value) {
        saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv(name, value);
    }
    // Restoring in reverse order puts a variable set twice back to its oldest value last.
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->wasSet) qputenv(it->name, it->value);
            else qunsetenv(it->name);
        }
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    std::vector<Saved> saved_;
};

// A mixer on the real SDL backend; the driver comes from SDL_AUDIODRIVER, which each test sets
// before building the client.
std::shared_ptr<NativeSoLoudClient> sdlClient() {
    return std::make_shared<NativeSoLoudClient>(std::make_shared<mixer::Mixer>(std::make_unique<mixer::SdlOutputBackend>()));
}

}  // namespace

// An unknown driver name must make initialize throw IoError with the fixed prefix plus some
// detail, leave the engine uninitialized, and still allow dispose.
TEST(SoLoudAudioEngineOnSdl, WithoutAnAudioDeviceInitializeFailsWithAReadableError) {
    ScopedEnvironment environment;
    environment.set("SDL_AUDIODRIVER", "no_such_driver");
    SoLoudAudioEngine engine(std::make_shared<FakeAudioPlaybackSession>(), sdlClient(), recordingCompanions());
    try {
        awaitTask(engine.initialize());
        ADD_FAILURE() << "initialize succeeded without a device";
    } catch (const IoError& error) {
        EXPECT_TRUE(error.text().startsWith("Audio output is unavailable: ")) << error.text().toStdString();
        EXPECT_GT(error.text().size(), QStringLiteral("Audio output is unavailable: ").size());
    }
    EXPECT_FALSE(engine.isInitialized());
    awaitTask(engine.dispose());
}

// SDL's disk driver writes the mixed output to SDL_DISKAUDIOFILE. The engine lives in an inner
// scope so it is disposed and destroyed before the file is read back as interleaved stereo
// float32.
TEST(SoLoudAudioEngineOnSdl, ToneCueReachesTheDiskDriversFileIntact) {
    TempDir dir;
    const QString path = dir.filePath("output.raw");
    ScopedEnvironment environment;
    environment.set("SDL_AUDIODRIVER", "disk");
    environment.set("SDL_DISKAUDIOFILE", path.toUtf8());
    {
        SoLoudAudioEngine engine(std::make_shared<FakeAudioPlaybackSession>(), sdlClient(), recordingCompanions());
        awaitTask(engine.initialize());
        awaitTask(engine.playCue(AudioCue{.type = AudioCueType::highPulse, .volumePercent = 100}));
        // Lets SDL pull 400 ms of output, more than the 120 ms tone needs.
        runLoopFor(std::chrono::milliseconds(400));
        awaitTask(engine.dispose());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Integer division drops a trailing partial float from the file.
    std::vector<float> out(static_cast<std::size_t>(bytes.size()) / sizeof(float));
    std::memcpy(out.data(), bytes.constData(), out.size() * sizeof(float));

    // The 120 ms tone, as its 16-bit WAV holds it; its first sample is 0, so the sound starts one earlier.
    const auto spec = *AudioCueToneLibrary::specFor(AudioCueType::highPulse);
    const std::vector<float> tone = AudioCueToneLibrary::synthesize(spec);
    const auto onsets = findOnsets(out, 0);
    ASSERT_FALSE(onsets.empty());
    const std::size_t first = onsets.front().frame - 1;
    ASSERT_GE(out.size() / 2, first + tone.size());
    // A tolerance of one 16-bit step, 1/32767, allows for the tone's rounding in its WAV.
    for (std::size_t i = 0; i < tone.size(); ++i) ASSERT_NEAR(out[2 * (first + i)], tone[i], 1.0f / 32767) << i;
    // After the tone ends, channel 0 must show no further onset.
    EXPECT_EQ(findOnsets(std::span<const float>(out).subspan(2 * (first + tone.size())), 0).size(), 0u);
}
