/*
 * Tests SoLoudLinkedAudioPlayback, which loads audio files through a client, keeps idle loaded
 * sources within a byte budget and starts voices either at once or from handles prepared ahead of
 * time. The call-level tests use FakeSoLoudClient, whose logged lines and play records show which
 * client calls were made. The frame-level tests use NativeSoLoudClient over a Mixer with a
 * FakeOutputBackend, whose rendered samples are read back per channel. In the ramp files written
 * here, the value of a sample tells which file frame produced it.
 */
#include "core/audio/mixer/fake_output_backend.h"
#include "core/audio/mixer/mixer.h"
#include "core/audio/native_soloud_client.h"
#include "core/playback/soloud_linked_audio_playback.h"
#include "core/audio/wave_file_encoder.h"
#include "core/errors/orvanta_error.h"
#include "support/await_task.h"
#include "core/audio/fakes/fake_soloud_client.h"
#include "support/temp_dir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>

using namespace orvanta;
using namespace orvanta::testing;
using namespace std::chrono_literals;

namespace {

struct CallFixture {
    std::shared_ptr<FakeSoLoudClient> client = std::make_shared<FakeSoLoudClient>();
    SoLoudLinkedAudioPlayback playback{client};
    // The client is initialized before any playback call.
    CallFixture() { awaitTask(client->init({})); }
};

// A stereo 16-bit WAV whose frame i holds the PCM value i % 10000 + 1 on both channels
// (quiet enough that the limiter passes it unchanged).
float rampValue(int frame) { return static_cast<float>(frame % 10000 + 1) / 32768.0f; }

// The +1 keeps every sample non-zero, so the first sounding frame can be told apart from silence.
// The value repeats only after 10000 frames.
QString writeRampWav(const TempDir& dir, const QString& name, int frames) {
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) {
        const float v = static_cast<float>(i % 10000 + 1) / 32767.0f;
        samples.push_back(v);
        samples.push_back(v);
    }
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WaveFileEncoder::encode(2, samples));
    return path;
}

}  // namespace

// With the latch closed, both preloads are in flight at once. After they finish, a third preload
// finds the file loaded, so only one loadFile call is made in all.
TEST(SoLoudLinkedAudioPlayback, ConcurrentPreloadsOfOnePathShareOneLoad) {
    CallFixture f;
    f.client->loadLatch.close();
    auto first = f.playback.preload("/a.wav");
    auto second = f.playback.preload("/a.wav");
    f.client->loadLatch.open();
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    awaitTask(f.playback.preload("/a.wav"));
    EXPECT_EQ(f.client->lines("loadFile").size(), 1);
}

// The failure comes out as IoError. The retry loads again, which gives two loadFile lines in all
// and shows that a failed load is not cached.
TEST(SoLoudLinkedAudioPlayback, AFailedLoadIsNotKept) {
    CallFixture f;
    f.client->failingLoads["/broken.wav"] = "/broken.wav: not an audio file";
    EXPECT_THROW(awaitTask(f.playback.preload("/broken.wav")), IoError);
    f.client->failingLoads.clear();
    EXPECT_NO_THROW(awaitTask(f.playback.preload("/broken.wav")));
    EXPECT_EQ(f.client->lines("loadFile").size(), 2);
}

// Offsets of -500ms and 0ms start the voice unpaused with no seek. A 2s offset starts it paused,
// then seeks and resumes it. The volume of 0.7 is passed through each time.
TEST(SoLoudLinkedAudioPlayback, OffsetsPauseSeekAndResumeOnlyWhenPositive) {
    struct Case { std::chrono::microseconds offset; QStringList calls; bool paused; };
    for (const auto& c : std::vector<Case>{{-500ms, {}, false}, {0ms, {}, false}, {2s, {"seek", "resume"}, true}}) {
        SCOPED_TRACE(c.offset.count());
        CallFixture f;
        awaitTask(f.playback.play("/a.wav", c.offset, 0.7, std::nullopt));
        ASSERT_EQ(f.client->plays.size(), 1u);
        EXPECT_EQ(f.client->plays[0].paused, c.paused);
        EXPECT_DOUBLE_EQ(f.client->plays[0].volume, 0.7);
        QStringList voiceCalls;
        for (const auto& line : f.client->log())
            if (line == "seek" || line == "resume" || line == "pause") voiceCalls << line;
        EXPECT_EQ(voiceCalls, c.calls);
    }
}

// The handle id is "linked-audio::" plus the path. Preparing the same path again stops the first
// prepared voices once. A started handle leaves the prepared set, so a second start fails as not
// found.
TEST(SoLoudLinkedAudioPlayback, APreparedHandleStartsOnceAndPreparingAgainStopsTheFirst) {
    CallFixture f;
    const auto first = awaitTask(f.playback.prepare("/song.wav", 1s, 1.0));
    EXPECT_EQ(first.id, "linked-audio::/song.wav");
    const auto second = awaitTask(f.playback.prepare("/song.wav", 1s, 1.0));
    EXPECT_EQ(f.client->lines("stopSourceVoices").size(), 1);

    awaitTask(f.playback.playPrepared(second, std::nullopt));
    try {
        awaitTask(f.playback.playPrepared(second, std::nullopt));
        ADD_FAILURE() << "a handle started twice";
    } catch (const StateError& e) {
        EXPECT_EQ(e.text(), "Prepared linked audio handle linked-audio::/song.wav was not found.");
    }
    // Releasing a started handle stops nothing.
    awaitTask(f.playback.release(second));
    EXPECT_EQ(f.client->lines("stopSourceVoices").size(), 1);
}

// Song A's backing ends on its own frame while song B, with the same file, is already prepared.
TEST(SoLoudLinkedAudioPlayback, StoppingAStartedPlaybackEndsItsVoiceOnlyAtItsTime) {
    CallFixture f;
    const auto handle = awaitTask(f.playback.prepare("/song.wav", 0s, 1.0));
    f.playback.stopStarted(handle, 1s);  // not started yet: nothing
    EXPECT_TRUE(f.client->lines("stopVoice").isEmpty());
    awaitTask(f.playback.playPrepared(handle, std::nullopt));
    const auto next = awaitTask(f.playback.prepare("/song.wav", 0s, 1.0));
    EXPECT_EQ(next, handle);
    f.playback.stopStarted(handle, 5s);
    f.playback.stopStarted(handle, 6s);  // already stopped: nothing
    EXPECT_EQ(f.client->lines("stopVoice"), QStringList{"stopVoice 1 @5000000"});
    EXPECT_TRUE(f.client->lines("stopSourceVoices").isEmpty());
    awaitTask(f.playback.playPrepared(next, std::nullopt));  // the second playback is still prepared
    f.playback.stopStarted(next, std::nullopt);
    EXPECT_EQ(f.client->lines("stopVoice").value(1), "stopVoice 2");
}

// A second release is a no-op, since only one stopSourceVoices call is made, and a released handle
// can no longer be played.
TEST(SoLoudLinkedAudioPlayback, ReleasingAPreparedHandleStopsItsVoices) {
    CallFixture f;
    const auto handle = awaitTask(f.playback.prepare("/song.wav", 0s, 1.0));
    awaitTask(f.playback.release(handle));
    awaitTask(f.playback.release(handle));
    EXPECT_EQ(f.client->lines("stopSourceVoices").size(), 1);
    EXPECT_THROW(awaitTask(f.playback.playPrepared(handle, std::nullopt)), StateError);
}

TEST(SoLoudLinkedAudioPlayback, PreparedAtAnOffsetStartsOnTheFrameOfItsTime) {
    TempDir dir;
    const QString path = writeRampWav(dir, "backing.wav", 44100);
    auto output = std::make_shared<mixer::FakeOutputBackend::Control>();
    auto mixer = std::make_shared<mixer::Mixer>(std::make_unique<mixer::FakeOutputBackend>(output));
    auto client = std::make_shared<NativeSoLoudClient>(mixer);
    awaitTask(client->init({}));
    SoLoudLinkedAudioPlayback playback(client);

    // Worked numbers: 100ms at 44100 Hz is 4410 file frames in, and a clock time of 20,000 µs is
    // output frame 882. The first sounding frame is therefore 882 plus the output latency in
    // frames, and it must hold the ramp value of frame 4410.
    const auto handle = awaitTask(playback.prepare(path, 100ms, 1.0));  // 4410 frames in
    const AudioClockTime at(20'000);                                      // frame 882
    awaitTask(playback.playPrepared(handle, at));
    output->renderBlocks(12);

    // The latency in microseconds is converted to frames as µs × 44100 / 1e6, rounded to the
    // nearest frame.
    const auto latencyFrames = static_cast<std::size_t>(std::llround(client->outputLatency().count() * 44100.0 / 1e6));
    const std::size_t first = 882 + latencyFrames;
    EXPECT_EQ(output->left(first - 1), 0.0f);
    EXPECT_FLOAT_EQ(output->left(first), rampValue(4410));
    // Ten frames later the right channel holds frame 4420, so the file advances one frame per
    // output frame.
    EXPECT_FLOAT_EQ(output->right(first + 10), rampValue(4420));
}

// 44100 stereo frames count 44100 × 2 × 4 = 352,800 bytes, so two files fit in 800,000 bytes
// (705,600) and three do not (1,058,400). Because a is prepared it stays loaded, so loading c
// evicts the idle b. Playing b loads it again and evicts c.
TEST(SoLoudLinkedAudioPlayback, IdleSourcesAreEvictedPastTheBudgetAndLoadAgain) {
    TempDir dir;
    auto output = std::make_shared<mixer::FakeOutputBackend::Control>();
    auto client = std::make_shared<NativeSoLoudClient>(
        std::make_shared<mixer::Mixer>(std::make_unique<mixer::FakeOutputBackend>(output)));
    awaitTask(client->init({}));
    // One second of audio counts 352,800 bytes: two fit, three do not.
    SoLoudLinkedAudioPlayback playback(client, 800'000);
    const QString a = writeRampWav(dir, "a.wav", 44100);
    const QString b = writeRampWav(dir, "b.wav", 44100);
    const QString c = writeRampWav(dir, "c.wav", 44100);

    const auto held = awaitTask(playback.prepare(a, 0s, 1.0));  // prepared: never evicted
    awaitTask(playback.preload(b));
    awaitTask(playback.preload(c));
    EXPECT_TRUE(playback.isLoaded(a));
    EXPECT_FALSE(playback.isLoaded(b));
    EXPECT_TRUE(playback.isLoaded(c));
    EXPECT_LE(playback.residentBytes(), 800'000);

    awaitTask(playback.play(b, 0s, 1.0, std::nullopt));
    EXPECT_TRUE(playback.isLoaded(b));
    EXPECT_FALSE(playback.isLoaded(c));

    // A budget of 100,000 is below the size of one file, so even a single preload fails with an
    // IoError that names the path.
    SoLoudLinkedAudioPlayback tiny(client, 100'000);
    try {
        awaitTask(tiny.preload(a));
        ADD_FAILURE() << "a file over the budget loaded";
    } catch (const IoError& e) {
        EXPECT_TRUE(e.text().contains(a)) << e.text().toStdString();
    }
    awaitTask(playback.release(held));
}

// Four inputs fail: a missing file, a directory, a short file that is not valid audio, and a
// device. Each is tried twice, and both attempts must throw an error naming the path, so no
// failure is remembered. None of them may end up loaded.
TEST(SoLoudLinkedAudioPlayback, FilesThatAreNotAudioFailNamingThePathAndRetry) {
    TempDir dir;
    auto client = std::make_shared<NativeSoLoudClient>(
        std::make_shared<mixer::Mixer>(std::make_unique<mixer::FakeOutputBackend>()));
    awaitTask(client->init({}));
    SoLoudLinkedAudioPlayback playback(client);
    QFile junk(dir.filePath("junk.wav"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("RIFF....WAVEjunk");
    junk.close();
    for (const QString& path : {dir.filePath("missing.wav"), dir.path(), junk.fileName(), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                awaitTask(playback.preload(path));
                ADD_FAILURE() << "loaded";
            } catch (const OrvantaError& e) {
                EXPECT_TRUE(e.text().contains(path)) << e.text().toStdString();
            }
        }
        EXPECT_FALSE(playback.isLoaded(path));
    }
}

// A file whose voice played to its end is idle and gives way to the next one, also when another
// client on the same mixer was made, or made and destroyed, meanwhile.
TEST(SoLoudLinkedAudioPlayback, AFileThatPlayedToItsEndIsEvictedWithASecondClientOnTheMixer) {
    // 11025 frames count 88,200 bytes, so two files fit in 200,000 (176,400) and three do not
    // (264,600). Loading b and c must therefore evict a, which happens only once a counts as idle
    // after its voice ended. This is checked both with a second client on the same mixer and after
    // that client was destroyed.
    for (const bool secondDestroyed : {false, true}) {
        SCOPED_TRACE(secondDestroyed ? "second client destroyed" : "second client alive");
        TempDir dir;
        auto output = std::make_shared<mixer::FakeOutputBackend::Control>();
        auto shared = std::make_shared<mixer::Mixer>(std::make_unique<mixer::FakeOutputBackend>(output));
        auto client = std::make_shared<NativeSoLoudClient>(shared);
        awaitTask(client->init({}));
        auto second = std::make_unique<NativeSoLoudClient>(shared);
        if (secondDestroyed) second.reset();
        // A quarter second counts 88,200 bytes: two fit, three do not.
        SoLoudLinkedAudioPlayback playback(client, 200'000);
        const QString a = writeRampWav(dir, "a.wav", 11025);
        const QString b = writeRampWav(dir, "b.wav", 11025);
        const QString c = writeRampWav(dir, "c.wav", 11025);

        awaitTask(playback.play(a, 0s, 1.0, std::nullopt));
        output->renderBlocks(40);  // past the end of a
        // The event loop runs so that what follows the end of a's voice can be handled before b
        // and c load.
        runLoopFor(std::chrono::milliseconds(100));
        awaitTask(playback.preload(b));
        awaitTask(playback.preload(c));
        EXPECT_FALSE(playback.isLoaded(a));
        EXPECT_TRUE(playback.isLoaded(b));
        EXPECT_TRUE(playback.isLoaded(c));
        EXPECT_LE(playback.residentBytes(), 200'000);
    }
}
