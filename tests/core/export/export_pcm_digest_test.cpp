// The mix of a fixed setlist, through the real backing-file decoder, resampler and click kit,
// against a digest taken from a known-good build: reworking how backing files are decoded,
// resampled or mixed must not change a single sample of what is encoded.
#include "core/audio/wave_file_encoder.h"
#include "core/decoding/full_resolution_linked_audio_clip_loader.h"
#include "core/export/asset_click_sound_clip_loader.h"
#include "core/export/export_project_source_resolver.h"
#include "core/export/offline_pcm_audio_renderer.h"
#include "export_fakes.h"
#include "support/temp_dir.h"

#include <QCryptographicHash>
#include <QFile>

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <cmath>
#include <span>

using namespace orvanta;
using namespace orvanta::testing;
using Type = SetlistTransitionStepType;

namespace {

// A 16-bit PCM WAV at any rate, so the 48 kHz file carries its real rate.
void writeWave(const QString& path, int rate, int channels, double seconds, double frequency) {
    // The frame count truncates toward zero: 9.0 s at 44,100 Hz gives 396,900 frames, and 7.5 s at
    // 48,000 Hz gives 360,000.
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            const double t = static_cast<double>(f) / rate;
            // Each channel sounds at frequency × (channel + 1), so no channel repeats another. The
            // 0.3 amplitude is swayed by a slow factor between 0.4 and 1.0, which keeps every
            // sample within ±0.3.
            samples[f * channels + c] = static_cast<float>(0.3 * std::sin(2 * M_PI * frequency * (c + 1) * t) *
                                                           (0.7 + 0.3 * std::sin(3 * t)));
        }
    QByteArray bytes = WaveFileEncoder::encode(channels, samples);
    // Writes v little-endian at byte offset at, the way WAV header fields are stored.
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // The encoder's header is patched at byte 24 (sample rate) and byte 28 (byte rate, rate ×
    // channels × 2 for 16-bit). For the 48 kHz mono file the byte rate is 96,000.
    put32(24, static_cast<quint32>(rate));
    put32(28, static_cast<quint32>(rate * channels * 2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

Song song(const QString& id, int bpm, int beatsPerBar, int endBar, Subdivision subdivision,
          std::optional<LinkedAudioFile> linked) {
    // Every bar follows high, low, mute. The tempo rises by 17 BPM at bar endBar / 2 + 1: bar 4 at
    // 113 BPM for A, and bar 3 at 154 BPM for B. Cues sit at bar 2 and at the last bar.
    Song s = plainSong(id, bpm, endBar, 1);
    s.beatsPerBar = beatsPerBar;
    s.beatPatterns = {SongBarBeatPattern{"p", 1, {AccentLevel::high, AccentLevel::low, AccentLevel::mute}, subdivision, {}}};
    s.tempoChanges = {SongTempoChange{"t", endBar / 2 + 1, bpm + 17, beatsPerBar, 8}};
    s.songEvents = {SongEvent{"e", 2, "Verse", AudioCue{AudioCueType::midPulse, {}, {}, {}, {}, 90}, 1},
                    SongEvent{"f", endBar, "Out", AudioCue{AudioCueType::intervalSignal, {}, {}, {}, {}, 60}, 0}};
    s.linkedAudio = std::move(linked);
    return s;
}

// The floats are hashed as raw bytes in native order, so the digest changes if a single bit of any
// sample does.
std::string digestOf(std::span<const float> samples) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(samples.data()),
                                static_cast<qsizetype>(samples.size() * sizeof(float))));
    return hash.result().toHex().toStdString();
}

}  // namespace

TEST(ExportPcmDigest, FixedSetlistMixesToTheKnownSamples) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the digest was taken with the x86-64 resampler kernels";
#endif
    TempDir dir;
    writeWave(dir.filePath("a.wav"), 44100, 2, 9.0, 220.0);
    writeWave(dir.filePath("b.wav"), 48000, 1, 7.5, 330.0);
    auto songs = std::make_shared<FakeSongLoader>();
    auto setlists = std::make_shared<FakeSetlistLoader>();
    // A's backing starts 250 ms into its file at 70 percent volume. B's is 48 kHz mono, so both
    // resampling and stereo widening feed the mix.
    songs->songs["A"] = song("A", 96, 4, 6, Subdivision::two, LinkedAudioFile{dir.filePath("a.wav"), "a", 250, 70, true});
    songs->songs["B"] = song("B", 137, 3, 5, Subdivision::three, LinkedAudioFile{dir.filePath("b.wav"), "b", 0, 100, true});
    Setlist setlist;
    setlist.id = "L";
    setlist.items = {item("1", "A", {step(Type::countInBars, 1)}),
                     item("2", "B", {step(Type::pauseTimer, 2), step(Type::countInBars, 2)}),
                     item("3", "A", {step(Type::pauseTimer, 1)})};
    setlists->setlists["L"] = setlist;

    // Real loaders are used for backing files and the click kit. The empty last member is where
    // the resolver tests put their path-repair function.
    ExportProjectSourceResolver resolver({songs, setlists,
                                          std::make_shared<LinkedAudioExportAugmenter>(
                                              std::make_shared<FullResolutionLinkedAudioClipLoader>()),
                                          std::make_shared<ClickTrackExportAugmenter>(
                                              std::make_shared<AssetClickSoundClipLoader>()),
                                          std::make_shared<AudioCueExportAugmenter>(),
                                          {}});
    ExportContentOptions options;
    options.clickSoundSet = ClickSoundSet::drumKit;
    const auto projects =
        QCoro::waitFor(resolver.resolveProjects(SetlistExportSource{"L"}, options, ExportMp3Layout::singleFile));
    // A single-file layout must yield exactly one project for the whole setlist.
    ASSERT_EQ(projects.size(), 1u);
    const RenderedAudioBuffer buffer = OfflinePcmAudioRenderer::renderNow(projects[0]);
    // The frame count is checked before the digest, so a change in length is told apart from a
    // change in sample values.
    EXPECT_EQ(buffer.frameCount(), 1494125u);
    EXPECT_EQ(digestOf(*buffer.samples), "1d26a33c7130e0949cdbbc02b93a4e168d92fed64e545b182785286d30835f71");
}
