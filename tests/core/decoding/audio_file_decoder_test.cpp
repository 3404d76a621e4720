/*
 * Tests that AudioFileDecoder turns files or in-memory bytes into 44.1 kHz ExportAudioClip
 * samples, keeping mono and stereo as they are and folding 5.1 down to stereo. AAC goes through
 * the ffmpeg program, and those tests run only where child processes are allowed. Errors are
 * expected to name the file. A CancellationSource token is expected to stop decoding,
 * StreamResampler and a running FfmpegAudioFileConverter. All input audio is generated at test
 * time by the shared helpers.
 */
#include "core/decoding/audio_file_decoder.h"
#include "core/decoding/ffmpeg_audio_file_converter.h"
#include "core/decoding/stream_resampler.h"

#include "audio_fixtures.h"
#include "core/errors/orvanta_error.h"
#include "support/child_process_skip.h"
#include "support/temp_dir.h"
#include "wav_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QScopeGuard>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <thread>

namespace orvanta {
namespace {

using testing::sineSamples;
using testing::soundFileBytes;
using testing::TempDir;
using testing::writeSoundFile;

// Largest absolute sample of one channel, found by stepping through the interleaved buffer in
// strides of the channel count.
float peak(const ExportAudioClip& clip, int channel) {
    float result = 0;
    const auto s = clip.samples();
    for (std::size_t i = static_cast<std::size_t>(channel); i < s.size(); i += static_cast<std::size_t>(clip.channelCount()))
        result = std::max(result, std::abs(s[i]));
    return result;
}

struct FormatCase {
    const char* name;
    int format;
    int sampleRate;
    int channels;
};

// Every format libsndfile reads comes out at 44.1 kHz with its length kept, mono as mono.
TEST(AudioFileDecoder, DecodesEachFormatTo44100KeepingLengthAndChannels) {
    const std::vector<FormatCase> cases{
        {"wav16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2},
        {"wavfloat48k", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 1},
        {"aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 22050, 2},
        {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2},
        {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2},
        {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 48000, 1},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No extension: the stored copies of users' files may have none.
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // Half a second of sine with channel 0 at amplitude 0.5, which the peak check below
        // expects to survive decoding.
        writeSoundFile(path, c.format, c.sampleRate, c.channels, sineSamples(c.sampleRate, c.channels, c.sampleRate / 2));
        const ExportAudioClip clip = AudioFileDecoder().decodeFile(path);
        EXPECT_EQ(clip.sampleRate(), 44100);
        EXPECT_EQ(clip.channelCount(), c.channels);
        // MP3 and Vorbis add encoder delay and padding; everything else keeps 0.5 s to the frame.
        const double seconds = static_cast<double>(clip.frameCount()) / 44100;
        EXPECT_NEAR(seconds, 0.5, (c.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG ? 0.06 : 0.01);
        EXPECT_NEAR(peak(clip, 0), 0.5, 0.05);
    }
}

TEST(AudioFileDecoder, DecodesBytesLikeTheFile) {
    // 4800 frames at 48 kHz are 0.1 s, which resample to 4410 frames at 44.1 kHz.
    const auto samples = sineSamples(48000, 2, 4800);
    const QByteArray bytes = soundFileBytes(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2, samples);
    TempDir dir;
    QFile file(dir.filePath("same.flac"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const ExportAudioClip fromBytes = AudioFileDecoder().decodeBytes(bytes, "same.flac");
    // The clip decoded from bytes must compare equal to the one decoded from the file.
    EXPECT_EQ(fromBytes, AudioFileDecoder().decodeFile(file.fileName()));
    EXPECT_EQ(fromBytes.frameCount(), 4410u);
}

TEST(AudioFileDecoder, FoldsSurroundToStereoWithoutClipping) {
    // 5.1 in WAVE order: FL FR FC LFE BL BR, every channel at full scale.
    const int frames = 441;
    // Every sample starts at full scale +1; the two loops below set the right-side channels to −1.
    std::vector<float> samples(static_cast<std::size_t>(frames * 6), 1.0f);
    for (int f = 0; f < frames; ++f) samples[static_cast<std::size_t>(f * 6 + 1)] = -1.0f;  // FR
    for (int f = 0; f < frames; ++f) samples[static_cast<std::size_t>(f * 6 + 5)] = -1.0f;  // BR
    const QByteArray bytes = soundFileBytes(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 6, samples);
    const ExportAudioClip clip = AudioFileDecoder().decodeBytes(bytes, "surround.wav");
    ASSERT_EQ(clip.channelCount(), 2);
    ASSERT_EQ(clip.frameCount(), 441u);
    // Indices 100 and 101 are the left and right samples of frame 50, away from the clip edges.
    const float left = clip.samples()[100];
    const float right = clip.samples()[101];
    EXPECT_LE(std::abs(left), 1.0f);
    EXPECT_LE(std::abs(right), 1.0f);
    EXPECT_GT(left, 0.5f);                 // front and back left, plus the centre
    EXPECT_LT(right, left);                // the right side is negative, the centre positive
}

TEST(AudioFileDecoder, ErrorsNameTheFile) {
    TempDir dir;
    const QString garbage = dir.filePath("garbage.wav");
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF\x10\0\0\0WAVEjunkjunk", 20);
    file.close();
    const AudioFileDecoder noFfmpeg{QString()};

    struct Case {
        const char* label;
        std::function<void()> decode;
        const char* expected;
    };
    // Each case must throw an OrvantaError whose text contains the expected fragment: the file
    // name, the device path, or a fixed message for a folder and for the 10 Hz rate.
    const std::vector<Case> cases{
        {"missing", [&] { noFfmpeg.decodeFile(dir.filePath("none.wav")); }, "none.wav"},
        {"directory", [&] { noFfmpeg.decodeFile(dir.path()); }, "Audio file not found"},
        {"device", [&] { noFfmpeg.decodeFile("/dev/zero"); }, "/dev/zero"},
        {"garbage", [&] { noFfmpeg.decodeFile(garbage); }, "garbage.wav"},
        {"empty bytes", [&] { noFfmpeg.decodeBytes({}, "click.wav"); }, "click.wav"},
        {"text bytes", [&] { noFfmpeg.decodeBytes("not audio at all", "notes.txt"); }, "notes.txt"},
        // A rate no real file has would make the resampler spin out millions of frames.
        {"absurd rate", [&] { noFfmpeg.decodeBytes(testing::canonicalWav(1, 1, 10, 16, QByteArray(800, '\1')), "slow.wav"); },
         "unsupported sample rate 10 Hz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            c.decode();
            // ADD_FAILURE rather than FAIL, so the loop goes on to the remaining cases.
            ADD_FAILURE() << "no error";
        } catch (const OrvantaError& error) {
            EXPECT_TRUE(error.text().contains(QString::fromUtf8(c.expected))) << error.text().toStdString();
        }
    }
}

TEST(AudioFileDecoder, DecodesAacThroughFfmpegAndCleansUp) {
    SKIP_WITH_CHILD_PROCESS();
    TempDir dir;
    // The name hides the format: the decoder must go by content.
    const QString path = dir.filePath("take 1 (final).bin");
    if (!testing::writeAacWithFfmpeg(path)) GTEST_SKIP() << "ffmpeg cannot make an AAC file here";
    // A temporary folder of this test's own, so that other tests' decodes running at the same
    // time cannot be taken for leftovers.
    TempDir temporaryRoot;
    // TMPDIR points at this test's own folder, and the guard restores it even when an assertion
    // returns early.
    const QByteArray previousTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporaryRoot.path().toUtf8());
    const auto restoreTmp = qScopeGuard([&] {
        if (previousTmp.isEmpty()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", previousTmp);
    });
    // Counts the decoder's temporary folders before decoding; an equal count at the end shows they
    // were all removed.
    const auto before = QDir::temp().entryList({"orvanta_linked_audio_*"}, QDir::Dirs).size();
    // Confirms that Qt now resolves the temporary path through TMPDIR; otherwise the counts would
    // look at the shared folder.
    ASSERT_EQ(QDir::tempPath(), temporaryRoot.path());

    const ExportAudioClip clip = AudioFileDecoder().decodeFile(path);
    EXPECT_EQ(clip.sampleRate(), 44100);
    EXPECT_EQ(clip.channelCount(), 2);
    EXPECT_NEAR(static_cast<double>(clip.frameCount()) / 44100, 0.5, 0.06);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The same AAC content decoded from bytes, under a different name and extension, must give the
    // same length.
    const ExportAudioClip fromBytes = AudioFileDecoder().decodeBytes(file.readAll(), "take.m4a");
    EXPECT_EQ(fromBytes.frameCount(), clip.frameCount());
    EXPECT_EQ(QDir::temp().entryList({"orvanta_linked_audio_*"}, QDir::Dirs).size(), before);
}

TEST(AudioFileDecoder, AacWithoutFfmpegFailsNamingTheFile) {
    SKIP_WITH_CHILD_PROCESS();
    TempDir dir;
    const QString path = dir.filePath("song.m4a");
    if (!testing::writeAacWithFfmpeg(path)) GTEST_SKIP() << "ffmpeg cannot make an AAC file here";
    try {
        // The decoder is given a program path that does not exist, so the conversion fails and the
        // error must still name the file.
        AudioFileDecoder(dir.filePath("no-such-ffmpeg")).decodeFile(path);
        FAIL() << "no error";
    } catch (const FormatError& error) {
        EXPECT_TRUE(error.text().contains("song.m4a"));
    }
}

// A cancelled token stops the read and the resampler, and takes down a running ffmpeg before the
// call returns (no child is left behind, and nobody waits for ffmpeg's own end).
TEST(AudioFileDecoder, CancelledTokenStopsReadResamplerAndFfmpeg) {
    TempDir dir;
    const QString wav = dir.filePath("take.wav");
    writeSoundFile(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, sineSamples(48000, 2, 48000));
    CancellationSource cancelled;
    // The source is cancelled before the call, so decoding must throw CancelledError instead of
    // producing a clip.
    cancelled.cancel();
    EXPECT_THROW(AudioFileDecoder().decodeFile(wav, cancelled.token()), CancelledError);
    const std::vector<float> second = sineSamples(48000, 2, 48000);
    std::vector<float> resampled;
    StreamResampler stopped(48000, 44100, 2, cancelled.token());
    EXPECT_THROW(stopped.push(second, resampled), CancelledError);
    // An uncancelled resampler fed the same second of 48 kHz stereo yields exactly 44100 frames,
    // or 88200 samples, after finish. The exact count also shows that the cancelled push appended
    // nothing to the shared vector.
    StreamResampler running(48000, 44100, 2);
    running.push(second, resampled);
    running.finish(resampled);
    EXPECT_EQ(resampled.size(), 2u * 44100);

    SKIP_WITH_CHILD_PROCESS();
    const QString script = dir.filePath("slow-ffmpeg");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The script records its PID beside itself and then execs sleep, so the recorded PID stays
    // that of the sleeping process for 30 s.
    file.write("#!/bin/sh\necho $$ > \"$0.pid\"\nexec sleep 30\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    CancellationSource source;
    // Cancels only once the script has written its PID, so cancellation meets a running child
    // rather than one not yet started.
    std::thread canceller([&] {
        while (!QFile::exists(script + ".pid")) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        source.cancel();
    });
    EXPECT_THROW(FfmpegAudioFileConverter(script).convertToWav(wav, dir.filePath("out.wav"), "take.wav", source.token()),
                 CancelledError);
    canceller.join();
    QFile pidFile(script + ".pid");
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const QString procEntry = QStringLiteral("/proc/%1").arg(QString::fromLatin1(pidFile.readAll().trimmed()));
    // A /proc entry lasts until the child is both killed and reaped. Its absence shows
    // convertToWav ended the process and waited for it before throwing.
    EXPECT_FALSE(QFileInfo::exists(procEntry)) << "ffmpeg is still running";
}

}  // namespace
}  // namespace orvanta
