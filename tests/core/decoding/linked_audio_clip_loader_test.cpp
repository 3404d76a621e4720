/*
 * Checks how linked audio becomes an ExportAudioClip. chooseWaveformShape picks a value count and
 * rate under a cap, and reduceToWaveform averages absolute values into that many buckets. The
 * SoLoud loader returns such a reduced mono waveform and only warns on missing or empty audio,
 * while the full-resolution loader returns 44100 Hz stereo and throws instead. Each loader's task
 * is driven to completion through the load helper, and CapturingLogSink lets the tests check the
 * log lines written during a load.
 */
#include "core/decoding/full_resolution_linked_audio_clip_loader.h"
#include "core/decoding/soloud_linked_audio_clip_loader.h"
#include "core/decoding/waveform_reducer.h"

#include "audio_fixtures.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "support/child_process_skip.h"
#include "support/temp_dir.h"
#include "support/await_task.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

namespace orvanta {
namespace {

using namespace testing;
using std::chrono::milliseconds;

LinkedAudioFile linked(const QString& path) { return LinkedAudioFile{.filePath = path, .displayName = "x"}; }

// Blocks until the loader's task finishes, so an error thrown inside it surfaces here in the
// caller's try block.
ExportAudioClip load(LinkedAudioClipLoader& loader, const QString& path) {
    return awaitTask(loader.loadClip(linked(path)));
}

// With a 48000-value cap at 44100 Hz, 2000 ms would need 88200 values, so the rate drops to 24000
// and 48000 values cover it. 240 s gives 200 values a second, 3 ms gives 132 values at the full
// rate, and 500 ms fits with 22050.
TEST(WaveformShape, SpansTheDurationWithAtMost48000Values) {
    struct Case {
        long long ms;
        WaveformShape expected;
    };
    for (const auto& c : std::vector<Case>{{2000, {48000, 24000}}, {240000, {48000, 200}}, {3, {132, 44100}},
                                           {500, {22050, 44100}}}) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(chooseWaveformShape(milliseconds(c.ms), 48000, 44100), c.expected);
    }
    // Awkward lengths: never over 48,000 values and within half a value of the duration.
    for (long long ms : {1001LL, 47999LL, 240003LL, 3'600'123LL, 20'000'000LL}) {
        SCOPED_TRACE(ms);
        const WaveformShape shape = chooseWaveformShape(milliseconds(ms), 48000, 44100);
        EXPECT_LE(shape.valueCount, 48000);
        // Half a value lasts 500/sampleRate ms, and the tolerance never drops under 1 ms.
        EXPECT_NEAR(shape.valueCount * 1000.0 / shape.sampleRate, static_cast<double>(ms),
                    std::max(1.0, 500.0 / shape.sampleRate));
        // At 1000 values a second or more, each value spans at most 1 ms, so rounding must give
        // back the exact duration.
        if (shape.sampleRate >= 1000) EXPECT_EQ(std::llround(shape.valueCount * 1000.0 / shape.sampleRate), ms);
    }
}

TEST(WaveformReduction, AveragesAbsoluteValuesSoASymmetricWaveIsNotFlat) {
    // Four stereo frames whose two channels cancel, so a signed mean would be zero everywhere.
    const ExportAudioClip square({1.0f, -1.0f, 0.5f, -0.5f, 0.25f, -0.25f, 0, 0}, 44100, 2);
    EXPECT_EQ(reduceToWaveform(square, 4), (std::vector<float>{1.0f, 0.5f, 0.25f, 0}));
    // Two buckets of two frames each: (1 + 0.5) / 2 = 0.75 and (0.25 + 0) / 2 = 0.125.
    EXPECT_EQ(reduceToWaveform(square, 2), (std::vector<float>{0.75f, 0.125f}));
}

TEST(SoLoudLinkedAudioClipLoader, TwoSecondFileGives48000ValuesAt24000) {
    TempDir dir;
    const QString path = dir.filePath("two seconds");  // stored copies may lack an extension
    // 96000 frames at 48000 Hz make two seconds, which the cap turns into 48000 values at 24000 a
    // second.
    writeSoundFile(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2, sineSamples(48000, 2, 96000));
    CapturingLogSink logs;
    SoLoudLinkedAudioClipLoader loader;
    const ExportAudioClip clip = load(loader, path);
    EXPECT_EQ(clip.channelCount(), 1);
    EXPECT_EQ(clip.sampleRate(), 24000);
    ASSERT_EQ(clip.sampleCount(), 48000u);
    // Mean of |0.5 sin| over both channels (amplitudes 0.5 and 0.25) is 0.75 × 2/π × 0.5.
    double sum = 0;
    for (float v : clip.samples()) sum += v;
    EXPECT_NEAR(sum / 48000, 0.75 * 2 / M_PI * 0.5, 0.01);
    EXPECT_TRUE(logs.contains(LogLevel::Info, "Loading waveform samples from: " + path));
    EXPECT_TRUE(logs.contains(LogLevel::Info, "Loaded 48000 waveform samples (2.0s) from " + path + "."));
}

TEST(SoLoudLinkedAudioClipLoader, MissingOrNonRegularFileGivesEmptyMonoClipAndWarning) {
    TempDir dir;
    // A path that does not exist, a directory and a character device must all be handled the same
    // way.
    for (const QString& path : {dir.filePath("gone.mp3"), dir.path(), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        CapturingLogSink logs;
        SoLoudLinkedAudioClipLoader loader;
        const ExportAudioClip clip = load(loader, path);
        EXPECT_EQ(clip, ExportAudioClip({}, 44100, 1));
        EXPECT_TRUE(logs.contains(LogLevel::Warning, "Audio file not found: " + path));
    }
}

TEST(SoLoudLinkedAudioClipLoader, ShortFileHasOneValuePerFrameAndEmptyAudioWarns) {
    TempDir dir;
    const QString shortPath = dir.filePath("short.wav");
    // 441 frames are 10 ms, well under the cap, so the rate stays at 44100 with one value per
    // frame.
    writeSoundFile(shortPath, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, sineSamples(44100, 1, 441));
    SoLoudLinkedAudioClipLoader loader;
    const ExportAudioClip clip = load(loader, shortPath);
    EXPECT_EQ(clip.sampleRate(), 44100);
    EXPECT_EQ(clip.sampleCount(), 441u);

    const QString emptyPath = dir.filePath("empty.wav");
    // A file with no frames yields no duration, so the loader falls back to the empty 44100 Hz
    // mono clip; the same loader is reused here.
    writeSoundFile(emptyPath, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, {});
    CapturingLogSink logs;
    EXPECT_EQ(load(loader, emptyPath), ExportAudioClip({}, 44100, 1));
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "Could not determine audio duration for " + emptyPath +
                                                     ". Waveform offset will be limited."));
}

TEST(SoLoudLinkedAudioClipLoader, UndecodableFileFailsNamingIt) {
    TempDir dir;
    const QString path = dir.filePath("broken.wav");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Twelve bytes of header and no chunks at all, so decoding must fail.
    file.write("RIFF\x04\0\0\0WAVE", 12);
    file.close();
    SoLoudLinkedAudioClipLoader loader{AudioFileDecoder(QString())};
    try {
        load(loader, path);
        FAIL() << "no error";
    } catch (const FormatError& error) {
        EXPECT_TRUE(error.text().contains(path));
    }
}

TEST(FullResolutionLinkedAudioClipLoader, GivesStereoAt44100) {
    TempDir dir;
    const QString path = dir.filePath("mono.ogg");
    // Float mono at 22050 Hz saved under an .ogg name; its 3 frames resampled to 44100 become 6,
    // with both channels equal.
    writeSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 22050, 1, {0.25f, -0.5f, 0.75f});
    FullResolutionLinkedAudioClipLoader loader;
    const ExportAudioClip clip = load(loader, path);
    EXPECT_EQ(clip.sampleRate(), 44100);
    EXPECT_EQ(clip.channelCount(), 2);
    EXPECT_EQ(clip.frameCount(), 6u);
    for (std::size_t f = 0; f < clip.frameCount(); ++f) EXPECT_EQ(clip.samples()[2 * f], clip.samples()[2 * f + 1]);

    try {
        // Unlike the SoLoud loader, which warns and returns an empty clip, this loader throws
        // IoError for a missing file.
        load(loader, dir.filePath("gone.wav"));
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(error.text(), "Audio file not found: " + dir.filePath("gone.wav"));
    }

    // Formats only ffmpeg reads are decoded on the worker thread too.
    SKIP_WITH_CHILD_PROCESS();
    const QString aac = dir.filePath("take.m4a");
    // The AAC check runs only when ffmpeg could write the file; the decoded clip must be about
    // half a second long, within 60 ms, and the decode must log nothing.
    if (testing::writeAacWithFfmpeg(aac)) {
        CapturingLogSink logs;
        const ExportAudioClip decoded = load(loader, aac);
        EXPECT_EQ(decoded.channelCount(), 2);
        EXPECT_NEAR(static_cast<double>(decoded.frameCount()) / 44100, 0.5, 0.06);
        EXPECT_TRUE(logs.records().empty());
    }
}

}  // namespace
}  // namespace orvanta
