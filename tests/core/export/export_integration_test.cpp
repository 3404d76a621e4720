// End to end through the real ffmpeg and ffprobe: these tests fail, never skip, when ffmpeg is
// not installed (CI installs it).
#include "core/export/core_export_engine_factory.h"
#include "core/export/ffmpeg_linked_audio_clip_loader.h"
#include "core/decoding/full_resolution_linked_audio_clip_loader.h"
#include "core/export/process_ffmpeg_audio_export_client.h"
#include "core/audio/wave_file_encoder.h"
#include "core/errors/orvanta_error.h"
#include "export_fakes.h"
#include "fake_ffmpeg.h"
#include "support/temp_dir.h"
#include "wait_outcome.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace orvanta;
using namespace orvanta::testing;
using namespace std::chrono_literals;
using std::chrono::microseconds;
using Type = SetlistTransitionStepType;

namespace {

// Each click is 100 frames long, and onsetNear looks for a sample above half of kBurst, which is
// 0.25.
constexpr int kBurstFrames = 100;
constexpr float kBurst = 0.5f;

// Rectangular bursts instead of the kit's samples, so onsets are sharp after MP3 coding.
class BurstClickLoader : public ClickSoundClipLoader {
public:
    // Every set and variant gets the same clip: 100 interleaved stereo frames at 44,100 Hz, all
    // 0.5, so each click starts on a full-height edge whatever the click settings are.
    QCoro::Task<ExportAudioClip> loadClip(ClickSoundSet, ClickSoundVariant) override {
        co_return ExportAudioClip(std::vector<float>(kBurstFrames * 2, kBurst), 44100, 2);
    }
};

// On a missing tool, ADD_FAILURE records a non-fatal failure and the empty path is returned. The
// test keeps running and its later checks fail as well, which is how the header's never-skip rule
// is kept.
QString requireTool(const char* name) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (path.isEmpty()) ADD_FAILURE() << name << " is required for the export integration tests";
    return path;
}

// Waits at most 60 s for the tool to finish before any output is read.
QString runTool(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (out) *out = p.readAllStandardOutput();
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

// Values stay as ffprobe printed them. A key that ffprobe did not print leaves its field empty,
// and the string comparisons in checkMp3 then fail.
struct Probe {
    QString codec, sampleRate, channels, bitRate;
};

Probe probe(const QString& path) {
    QByteArray out;
    // -of default=nw=1 prints bare key=value lines with no section wrappers. The file: prefix
    // makes ffprobe read the path as a local file, whatever characters it holds.
    runTool(requireTool("ffprobe"), {"-v", "error", "-select_streams", "a:0", "-show_entries",
                                     "stream=codec_name,sample_rate,channels,bit_rate", "-of", "default=nw=1",
                                     "file:" + path},
            &out);
    Probe p;
    for (const auto& line : QString::fromUtf8(out).split('\n')) {
        const auto kv = line.split('=');
        // Lines that do not split into exactly two parts on '=' are skipped, such as the trailing
        // empty line.
        if (kv.size() != 2) continue;
        if (kv[0] == "codec_name") p.codec = kv[1];
        if (kv[0] == "sample_rate") p.sampleRate = kv[1];
        if (kv[0] == "channels") p.channels = kv[1];
        if (kv[0] == "bit_rate") p.bitRate = kv[1];
    }
    return p;
}

// The MP3 decoded to interleaved stereo float.
std::vector<float> decode(const QString& path) {
    QByteArray raw;
    // ffmpeg writes raw little-endian 32-bit floats to stdout, stereo at 44,100 Hz, so the bytes
    // can be copied straight into floats.
    runTool(requireTool("ffmpeg"), {"-nostdin", "-v", "error", "-i", "file:" + path, "-f", "f32le", "-ac", "2", "-ar",
                                    "44100", "pipe:1"},
            &raw);
    // Integer division drops any trailing bytes that do not fill a whole float.
    std::vector<float> samples(static_cast<std::size_t>(raw.size()) / sizeof(float));
    std::memcpy(samples.data(), raw.constData(), samples.size() * sizeof(float));
    return samples;
}

// The first frame in [expected - 200, expected + 200] whose left sample passes half the burst.
long long onsetNear(const std::vector<float>& s, long long expected) {
    // The window is clipped at frame 0 and at the buffer's end, and only the left sample of each
    // frame is tested. For expected 22,050 it scans frames 21,850 to 22,249. A result of -1 makes
    // any later distance check fail.
    for (long long f = std::max(0LL, expected - 200); f < expected + 200 && f * 2 < static_cast<long long>(s.size()); ++f)
        if (std::fabs(s[f * 2]) > kBurst / 2) return f;
    return -1;
}

// The frame count comes from decoding rather than from ffprobe. A stereo decode holds two floats
// per frame, hence the division by 2.
void checkMp3(const QString& path, long long frames) {
    const Probe p = probe(path);
    EXPECT_EQ(p.codec, "mp3");
    EXPECT_EQ(p.sampleRate, "44100");
    EXPECT_EQ(p.channels, "2");
    EXPECT_EQ(p.bitRate, "192000");
    EXPECT_EQ(static_cast<long long>(decode(path).size() / 2), frames) << path.toStdString();
}

// SetUp only checks that both tools exist. Each run builds a fresh engine from the real ffmpeg
// client, the full-resolution backing loader and the fake song and setlist stores, with temp as
// its scratch root, so tests can look there for leftover orvanta_export_ entries.
class IntegrationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        requireTool("ffmpeg");
        requireTool("ffprobe");
    }

    std::shared_ptr<ExportEngine> engine() {
        return CoreExportEngineFactory::create(
            {.songLoader = songs,
             .setlistLoader = setlists,
             .linkedAudioClipLoader = std::make_shared<FullResolutionLinkedAudioClipLoader>(),
             .clickSoundClipLoader = std::make_shared<BurstClickLoader>(),
             .ffmpegClient = std::make_shared<ProcessFfmpegAudioExportClient>(),
             .temporaryRoot = temp.path()});
    }

    QString run(ExportSource source, ExportMp3Layout layout, const QString& out, std::vector<double>* progress) {
        QString error;
        bool done = false;
        auto e = engine();
        // Clicks play at 100 percent and cues at 50; the last argument keeps its default.
        ExportRun exportRun = e->exportToMp3(source, {.clickVolumePercent = 100, .cueVolumePercent = 50}, layout, out, {});
        // Progress values are appended in order, an error becomes its text, and completion sets
        // done. The loop below waits only for done, for up to 60 s.
        auto subscription = exportRun.progress().subscribe([&](double v) { progress->push_back(v); },
                                                           [&](std::exception_ptr x) { error = errorText(x); },
                                                           [&] { done = true; });
        EXPECT_TRUE(runLoopUntil([&] { return done; }, 60s));
        // An empty string means the export finished without error.
        return error;
    }

    TempDir temp;
    TempDir outDir;
    std::shared_ptr<FakeSongLoader> songs = std::make_shared<FakeSongLoader>();
    std::shared_ptr<FakeSetlistLoader> setlists = std::make_shared<FakeSetlistLoader>();
};

}  // namespace

TEST_F(IntegrationFixture, SongWithCountInCueAndBackingBecomesAFaithfulMp3) {
    // Backing: 5 s of silence with a burst at 0.25 s, as a 16-bit WAV.
    std::vector<float> backing(5 * 44100 * 2, 0.0f);
    // Frames 11,025 to 11,124 (0.25 s at 44,100 Hz) get -0.5 in both channels. onsetNear tests the
    // absolute value, so the negative burst still counts.
    for (int f = 11025; f < 11025 + kBurstFrames; ++f) backing[f * 2] = backing[f * 2 + 1] = -kBurst;
    const QString backingPath = temp.filePath("backing file.wav");
    QFile file(backingPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WaveFileEncoder::encode(2, backing));
    file.close();

    // The checks below expect 8 s in all. That is 16 clicks every 500 ms, with the backing placed
    // at 4 s so its 0.25 s burst lands at 4.25 s.
    Song song = plainSong("S", 120, 2, 2);
    song.linkedAudio = LinkedAudioFile{backingPath, "backing file.wav", 0, 100, true};
    song.songEvents = {SongEvent{"e", 2, "Chorus", AudioCue{AudioCueType::highPulse, {}, {}, {}, {}, 100}, 0}};
    songs->songs["S"] = song;

    std::vector<double> progress;
    const QString out = outDir.filePath("My Song.mp3");
    ASSERT_EQ(run(SongExportSource{"S"}, ExportMp3Layout::singleFile, out, &progress), QString());
    ASSERT_EQ(progress.size(), 3u);  // the desktop client reports no statistics
    EXPECT_DOUBLE_EQ(progress[0], 0.15);
    EXPECT_DOUBLE_EQ(progress[1], 0.45);
    EXPECT_EQ(progress[2], 1.0);

    // 8 s at 44,100 Hz is 352,800 frames.
    const long long frames = 8 * 44100;
    checkMp3(out, frames);
    const auto decoded = decode(out);
    for (int beat = 0; beat < 16; ++beat) {
        const long long expected = frameAt(microseconds(beat * 500'000));
        const long long onset = onsetNear(decoded, expected);
        // Two frames of slack allow for MP3 coding. A missing onset (-1) falls far outside that
        // slack.
        EXPECT_LE(std::llabs(onset - expected), 2) << "click " << beat << " at " << onset;
    }
    const long long backingOnset = onsetNear(decoded, frameAt(4250ms));
    EXPECT_LE(std::llabs(backingOnset - frameAt(4250ms)), 2) << backingOnset;
    // The engine's scratch entries under temp must all be gone once the export ends.
    EXPECT_TRUE(entriesWithPrefix(temp.path(), "orvanta_export_").isEmpty());
}

TEST_F(IntegrationFixture, ThreePartSplitWritesThreeFaithfulParts) {
    // These are three one-song items. With the steps below, the parts come out at 2 s, 4 s (a
    // count-in bar plus the song) and 3 s (a 1 s pause plus the song).
    for (const char* id : {"A", "B", "C"}) songs->songs[id] = plainSong(id, 120, 1);
    Setlist setlist;
    setlist.id = "L";
    setlist.items = {item("a", "A"), item("b", "B", {step(Type::manual), step(Type::countInBars, 1)}),
                     item("c", "C", {step(Type::manual), step(Type::pauseTimer, 1)})};
    setlists->setlists["L"] = setlist;

    std::vector<double> progress;
    ASSERT_EQ(run(SetlistExportSource{"L"}, ExportMp3Layout::cutOnManual, outDir.filePath("Gig.mp3"), &progress),
              QString());
    // After the first 0.15, each part owns an equal third of the remaining 0.85 and reports once
    // at r of its share and once at its end. share × r is 0.1, so the values run 0.15, 0.25,
    // 0.433, 0.533, 0.717, 0.817, 1.0.
    const double share = 0.85 / 3, r = 6.0 / 17;
    const std::vector<double> expected{0.15, 0.15 + share * r, 0.15 + share, 0.15 + share * (1 + r), 0.15 + 2 * share,
                                       0.15 + share * (2 + r), 1.0};
    ASSERT_EQ(progress.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(progress[i], expected[i], 1e-9);
    EXPECT_EQ(progress.back(), 1.0);

    // The requested name gets _part01 to _part03 inserted before .mp3.
    const std::vector<std::pair<QString, long long>> parts{
        {"Gig_part01.mp3", 2 * 44100}, {"Gig_part02.mp3", 4 * 44100}, {"Gig_part03.mp3", 3 * 44100}};
    for (const auto& [name, frames] : parts) {
        SCOPED_TRACE(name.toStdString());
        checkMp3(outDir.filePath(name), frames);
        const auto decoded = decode(outDir.filePath(name));
        const long long first = name.endsWith("03.mp3") ? 44100 : 0;  // part 3 begins with its 1 s pause
        EXPECT_LE(std::llabs(onsetNear(decoded, first) - first), 2);
    }
    // In the split layout only the numbered parts are written, never the name that was asked for.
    EXPECT_FALSE(QFile::exists(outDir.filePath("Gig.mp3")));
}

TEST_F(IntegrationFixture, FfmpegFailureRemovesThePartialMp3) {
    songs->songs["A"] = plainSong("A", 120, 1);
    std::vector<double> progress;
    // ffmpeg cannot guess an output format from this name and exits non-zero.
    const QString out = outDir.filePath("no-extension");
    const QString error = run(SongExportSource{"A"}, ExportMp3Layout::singleFile, out, &progress);
    // The error text carries a fixed prefix ahead of ffmpeg's own message.
    EXPECT_TRUE(error.startsWith("FFmpeg MP3 export failed: ")) << error.toStdString();
    EXPECT_FALSE(error.contains("ffmpeg version")) << "the banner is hidden";
    // The failed output must not be left behind, and neither may any scratch entry.
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_TRUE(entriesWithPrefix(temp.path(), "orvanta_export_").isEmpty());
}

TEST_F(IntegrationFixture, FfmpegLinkedAudioLoaderDecodesToStereoAndNamesFailures) {
    auto client = std::make_shared<ProcessFfmpegAudioExportClient>();
    // The loader decodes through the same process-based ffmpeg client and keeps its scratch files
    // under temp, where the last check looks for leftovers.
    FfmpegLinkedAudioClipLoader loader(client, temp.path());
    const QString good = temp.filePath("mono 22k.wav");
    {
        // A mono 22,050 Hz file: comes back as 44,100 Hz stereo of the same length.
        QByteArray wav = WaveFileEncoder::encode(1, std::vector<float>(22050, 0.25f));
        // Bytes 24 and 28 of a canonical WAV header hold the sample rate and the byte rate. Mono
        // 16-bit audio at 22,050 Hz is 44,100 bytes per second.
        const quint32 rate = 22050, byteRate = 44100;
        std::memcpy(wav.data() + 24, &rate, 4);
        std::memcpy(wav.data() + 28, &byteRate, 4);
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(wav);
    }
    const auto clip = waitOutcome(loader.loadClip(LinkedAudioFile{good, "g", 0, 100, true}));
    ASSERT_TRUE(clip.value) << clip.error->toStdString();
    EXPECT_EQ(clip.value->sampleRate(), 44100);
    EXPECT_EQ(clip.value->channelCount(), 2);
    // 22,050 frames at 22,050 Hz is 1 s, so about 44,100 frames are expected after resampling. The
    // 64 frames of slack allow for the resampler's edges.
    EXPECT_NEAR(static_cast<double>(clip.value->frameCount()), 44100.0, 64.0);

    const QString corrupt = temp.filePath("corrupt.mp3");
    {
        QFile f(corrupt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 4,096 bytes of one repeated value hold no audio stream, so the decode has to fail.
        f.write(QByteArray(4096, '\x5a'));
    }
    const auto failed = waitOutcome(loader.loadClip(LinkedAudioFile{corrupt, "c", 0, 100, true}));
    ASSERT_TRUE(failed.error);
    EXPECT_TRUE(failed.error->startsWith("FFmpeg linked audio decode failed: ")) << failed.error->toStdString();
    EXPECT_FALSE(failed.error->contains("ffmpeg version"));
    // A device node gets the same not-found message as a missing file, rather than a decode
    // failure.
    EXPECT_EQ(waitOutcome(loader.loadClip(LinkedAudioFile{"/dev/zero", "z", 0, 100, true})).error,
              "Linked audio file not found: /dev/zero");
    // Decode scratch files use their own prefix and must be gone after both success and failure.
    EXPECT_TRUE(entriesWithPrefix(temp.path(), "orvanta_linked_audio_").isEmpty());
}
