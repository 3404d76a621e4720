#include "app/state/audio_entries.h"
#include "core/audio/wave_file_encoder.h"
#include "support/app/test_app_registry.h"
#include "support/temp_dir.h"

#include <QFile>

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace orvanta {
namespace {

using testing::runLoopUntil;

// Runs the task on the loop; whether it ended (well) within the time.
template <typename T>
bool completes(QCoro::Task<T> task, std::chrono::milliseconds within) {
    bool done = false;
    bool failed = false;
    auto runner = [&]() -> QCoro::Task<void> {
        try {
            co_await std::move(task);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
            failed = true;
        }
        done = true;
    };
    auto running = runner();
    return runLoopUntil([&] { return done; }, within) && !failed;
}

// The registry's own audio entries (client, session, engine with its speech and file playback) on
// SDL's dummy driver; everything else on the test folder.
TEST(RegistryAudio, TheRegistrysEngineSpeaksACueToCompletionAndPlaysAWave) {
    testing::TestAppRegistry app(AppVariant::desktop, &testing::TestAppRegistry::useApplicationAudio);
    Registry& registry = app.registry();
    auto engine = registry.get(audioEngineProvider);
    ASSERT_TRUE(completes(engine->initialize(), std::chrono::seconds(20)));
    ASSERT_TRUE(engine->isInitialized());

    AudioCue voice;
    voice.type = AudioCueType::voice;
    voice.voiceText = QStringLiteral("Chorus");
    EXPECT_TRUE(completes(engine->playCue(voice), std::chrono::seconds(20)));

    // A quarter second of 440 Hz, stereo.
    std::vector<float> samples;
    for (int i = 0; i < WaveFileEncoder::kSampleRate / 4; ++i) {
        const float v = 0.3f * static_cast<float>(std::sin(2 * M_PI * 440 * i / WaveFileEncoder::kSampleRate));
        samples.push_back(v);
        samples.push_back(v);
    }
    testing::TempDir dir;
    const QString path = dir.filePath("cue.wav");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WaveFileEncoder::encode(2, samples));
    file.close();

    int ended = 0;
    auto subscription = registry.read(soLoudClientProvider).voiceEnded().subscribe([&](const SoLoudVoiceHandle&) { ++ended; });
    AudioCue wave;
    wave.type = AudioCueType::customFile;
    wave.customFilePath = path;
    wave.customFileDisplayName = QStringLiteral("cue.wav");
    ASSERT_TRUE(completes(engine->playCue(wave), std::chrono::seconds(20)));
    // It plays to its end on the output's clock.
    EXPECT_TRUE(runLoopUntil([&] { return ended > 0; }, std::chrono::seconds(10)));

    EXPECT_TRUE(completes(engine->dispose(), std::chrono::seconds(10)));
}

}  // namespace
}  // namespace orvanta
