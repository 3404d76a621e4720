/*
 * Tests the export pieces below the resolver. These are the clip helpers that widen mono and
 * resample to 44,100 Hz, the offline renderer that mixes timed clips into one interleaved stereo
 * buffer, the three augmenters that each return a project with their clips added as timed events,
 * and the WAV writer. Projects start from emptyProject and beat maps from bar. Click variants are
 * told apart by ImpulseClickLoader::valueOf, which clickOffsets reads back from each clip's first
 * sample. Coroutine results are read through waitOutcome as either a value or an error text.
 */
#include "core/export/audio_cue_export_augmenter.h"
#include "core/export/click_track_export_augmenter.h"
#include "core/export/export_audio_clip_utils.h"
#include "core/export/linked_audio_export_augmenter.h"
#include "core/export/offline_pcm_audio_renderer.h"
#include "core/audio/wave_file_encoder.h"
#include "core/export/export_wave_file_writer.h"
#include "core/errors/orvanta_error.h"
#include "export_fakes.h"
#include "support/temp_dir.h"
#include "wait_outcome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>

using namespace orvanta;
using namespace orvanta::testing;
using namespace std::chrono_literals;
using std::chrono::microseconds;

namespace {

ResolvedExportProject emptyProject(microseconds duration = 0us) {
    // The project starts with the given duration, the export format and no audio events.
    return ResolvedExportProject{SongExportSource{"s"}, duration, kExportAudioFormat, {}, {}};
}

// Empty accents leave the pattern to the click augmenter's default, which puts high on beat 1 and
// normal on the rest.
SongBeatmapEntry bar(int index, std::vector<AccentLevel> accents = {}, Subdivision subdivision = Subdivision::one) {
    SongBeatmapEntry e;
    e.playbackBarIndex = index;
    e.barLabel = QString::number(index);
    e.accentPattern = std::move(accents);
    e.subdivision = subdivision;
    return e;
}

// Offsets of the click events by the variant their clip stands for.
std::map<long long, float> clickOffsets(const ResolvedExportProject& project) {
    std::map<long long, float> offsets;
    for (const auto& e : project.audioEvents) offsets[e.timelineOffset.count()] = e.clip.samples()[0];
    return offsets;
}

}  // namespace

TEST(ExportAudioClipUtils, EnsureStereoAndResampleFollowTheirRules) {
    const ExportAudioClip mono({0.1f, -0.2f}, 48000, 1);
    const ExportAudioClip stereo = ensureStereo(mono);
    // Mono is widened by repeating each sample into both channels.
    EXPECT_EQ(stereo, ExportAudioClip({0.1f, 0.1f, -0.2f, -0.2f}, 48000, 2));
    EXPECT_EQ(ensureStereo(stereo).samples().data(), stereo.samples().data());  // no copy
    const auto badChannels = [] { ensureStereo(ExportAudioClip({0, 0, 0}, 44100, 3)); };
    // Three channels is neither mono nor stereo, so the call throws.
    EXPECT_THROW(badChannels(), ArgumentError);

    // Resampling 48 kHz to 44,100 Hz: a full second comes out one frame short at 44,099, a tenth
    // of a second gives exactly 4,410 frames, and an empty clip stays empty.
    for (auto [frames, expected] : std::vector<std::pair<std::size_t, std::size_t>>{{48000, 44099}, {4800, 4410}, {0, 0}}) {
        const auto resampled = resampleClip(ensureStereo(ExportAudioClip(std::vector<float>(frames, 0.5f), 48000, 1)));
        EXPECT_EQ(resampled.sampleRate(), 44100);
        EXPECT_EQ(resampled.frameCount(), expected) << frames;
    }
    // Linear interpolation between neighbouring frames, the last frame held.
    const auto ramp = resampleClip(ExportAudioClip({0.0f, 1.0f}, 22050, 1));
    ASSERT_EQ(ramp.frameCount(), 4u);
    EXPECT_FLOAT_EQ(ramp.samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(ramp.samples()[3], 1.0f);
}

TEST(OfflinePcmAudioRenderer, MixesAtFramesClampsAfterEachAdditionAndCutsAtTheEnd) {
    // Each offset is frames × 1,000,000 / 44,100 truncated, plus 1 µs so that it maps back onto
    // that frame. For 10 frames: 226 µs + 1 = 227 µs, and 227 × 44,100 / 1,000,000 is 10.01, which
    // is frame 10.
    auto project = emptyProject(microseconds(100 * 1'000'000 / 44100 + 1));  // 100 frames
    project.audioEvents = {
        {microseconds(10 * 1'000'000 / 44100 + 1), impulseClip(1.0f), 1.0},  // frame 10
        {microseconds(10 * 1'000'000 / 44100 + 1), impulseClip(1.0f), 1.0},  // full scale twice: still 1.0
        {microseconds(10 * 1'000'000 / 44100 + 1), impulseClip(-1.0f), 1.0},  // then -1 brings it to 0
        {-2s, impulseClip(0.5f, 3), 0.5},                                      // before the start: mixed from frame 0
        {microseconds(99 * 1'000'000 / 44100 + 1), impulseClip(0.3f, 50), 1.0},  // cut at the end
        {5s, impulseClip(0.9f), 1.0},                                            // beyond the end: skipped
    };
    const RenderedAudioBuffer buffer = OfflinePcmAudioRenderer::renderNow(project);
    ASSERT_EQ(buffer.frameCount(), 100u);
    const auto& s = *buffer.samples;
    // Both channels of frame 0 carry 0.5 × gain 0.5 from the event that began 2 s early.
    EXPECT_FLOAT_EQ(s[0], 0.25f);
    EXPECT_FLOAT_EQ(s[1], 0.25f);
    // Frame 10 left: 1 + 1 clamps to 1, then -1 leaves 0. Clamping only once at the end would have
    // left 1.
    EXPECT_FLOAT_EQ(s[20], 0.0f);
    // Index 198 is the left sample of frame 99, the last frame. The rest of that 50-frame clip
    // falls past the end.
    EXPECT_FLOAT_EQ(s[198], 0.3f);
    int nonZero = 0;
    for (float v : s) nonZero += v != 0.0f;
    // The four are both channels of frames 0 and 99. Frame 10 cancelled out, and the 5 s event
    // never reached the buffer.
    EXPECT_EQ(nonZero, 4);
}

TEST(OfflinePcmAudioRenderer, RefusesClipsOfAnotherFormatBeforeMixing) {
    auto project = emptyProject(1s);
    // The first event is valid and the second is 48 kHz. The failure is named by the field
    // clip.sampleRate.
    project.audioEvents = {{0us, impulseClip(0.5f), 1.0}, {0us, ExportAudioClip({0.1f}, 48000, 1), 1.0}};
    try {
        OfflinePcmAudioRenderer::renderNow(project);
        FAIL();
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.name(), "clip.sampleRate");
        EXPECT_EQ(e.message(), "Export audio clips must match the renderer sample rate.");
    }
    // A 44,100 Hz clip with one channel is refused as well, so the channel count is checked too.
    project.audioEvents = {{0us, ExportAudioClip({0.1f}, 44100, 1), 1.0}};
    EXPECT_THROW(OfflinePcmAudioRenderer::renderNow(project), ArgumentError);
}

TEST(OfflinePcmAudioRenderer, ExportTooLargeForMemoryFailsWithAHint) {
    try {
        // 2^62 bytes is far beyond what a machine holds. For a setlist source, the message points
        // to the Split on Manual layout.
        OfflinePcmAudioRenderer::checkMemoryFor(std::uint64_t(1) << 62, SetlistExportSource{"x"});
        FAIL();
    } catch (const StateError& e) {
        EXPECT_TRUE(e.text().contains("Split on Manual")) << e.text().toStdString();
    }
}

// Memory the page cache holds counts as available: on a machine whose free pages are few because
// files fill the cache, an export that fits into MemAvailable is not refused.
TEST(OfflinePcmAudioRenderer, ExportThatFitsIntoAvailableMemoryIsAccepted) {
    QFile meminfo("/proc/meminfo");
    if (!meminfo.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no /proc/meminfo here";
    std::uint64_t availableKib = 0;
    for (QByteArray line = meminfo.readLine(); !line.isEmpty(); line = meminfo.readLine())
        if (line.startsWith("MemAvailable:")) availableKib = line.mid(13).trimmed().split(' ').value(0).toULongLong();
    if (availableKib == 0) GTEST_SKIP() << "no MemAvailable line";
    // Half of MemAvailable, converted to bytes, must pass the check.
    EXPECT_NO_THROW(OfflinePcmAudioRenderer::checkMemoryFor(availableKib * 1024 / 2, SetlistExportSource{"x"}));
}

TEST(ClickTrackExportAugmenter, PlacesAccentsAndSubdivisionsAndSkipsMutedBeats) {
    ClickTrackExportAugmenter augmenter(std::make_shared<ImpulseClickLoader>());
    // One 4-beat bar with accents high, normal, mute, low and a triplet subdivision.
    const SongBeatmap beatmap({bar(1, {AccentLevel::high, AccentLevel::normal, AccentLevel::mute, AccentLevel::low},
                                   Subdivision::three)});
    const auto project = waitOutcome(augmenter.augment(beatmap, ClickSoundSet::tock, emptyProject(), 0.5)).value;
    ASSERT_TRUE(project);
    const auto high = ImpulseClickLoader::valueOf(ClickSoundVariant::accentHigh);
    const auto normal = ImpulseClickLoader::valueOf(ClickSoundVariant::normal);
    const auto low = ImpulseClickLoader::valueOf(ClickSoundVariant::accentLow);
    const auto sub = ImpulseClickLoader::valueOf(ClickSoundVariant::subdivision);
    // Beats fall every 500,000 µs, and each beat's two subdivisions sit at its thirds, rounded up
    // to 166,667 and 333,334 µs. The muted third beat drops its subdivisions too, so nothing sits
    // between 1,000,000 and 1,500,000.
    EXPECT_EQ(clickOffsets(*project), (std::map<long long, float>{{0, high},
                                                                   {166667, sub},
                                                                   {333334, sub},
                                                                   {500000, normal},
                                                                   {666667, sub},
                                                                   {833334, sub},
                                                                   {1500000, low},
                                                                   {1666667, sub},
                                                                   {1833334, sub}}));
    // The gain argument of 0.5 reaches every click unchanged.
    for (const auto& e : project->audioEvents) EXPECT_EQ(e.gain, 0.5);

    // Beyond the accent list: beat 1 high, the rest normal; the offset shifts everything.
    const auto shifted =
        waitOutcome(augmenter.augment(SongBeatmap({bar(1)}), ClickSoundSet::tock, emptyProject(), 1.0, 2s)).value;
    EXPECT_EQ(clickOffsets(*shifted),
              (std::map<long long, float>{{2000000, high}, {2500000, normal}, {3000000, normal}, {3500000, normal}}));
}

TEST(ClickTrackExportAugmenter, WithoutALoaderAClickTrackFails) {
    // Without a real loader, a click track ends in an error rather than in a silent track.
    ClickTrackExportAugmenter augmenter(ClickTrackExportAugmenter::unsupportedLoader());
    const auto outcome = waitOutcome(augmenter.augment(SongBeatmap({bar(1)}), ClickSoundSet::tock, emptyProject(), 1.0));
    EXPECT_EQ(outcome.error, "A click sound clip loader must be provided when export includes click track.");
}

TEST(AudioCueExportAugmenter, PlacesTonesAtTheirBarsSharesClipsAndWarnsOfCustomFiles) {
    auto cueBar = [](int index, std::vector<AudioCue> cues) {
        auto e = bar(index);
        for (auto& cue : cues) e.audioCueTriggers.push_back({"ev", "1", "label", cue});
        return e;
    };
    // The last field is the cue volume in percent, 50 here.
    const AudioCue low{AudioCueType::lowPulse, {}, {}, {}, {}, 50};
    const AudioCue voice{AudioCueType::voice, QStringLiteral("Go"), {}, {}, {}, 100};
    const AudioCue custom{AudioCueType::customFile, {}, {}, QStringLiteral("/x.wav"), {}, 100};
    // Bar 3 carries a low pulse twice, a voice cue and a custom-file cue. Only the two low pulses
    // become events.
    const SongBeatmap beatmap({bar(1), bar(2), cueBar(3, {low, voice, custom, low})});
    auto start = emptyProject();
    start.warnings = {AudioCueExportAugmenter::kCustomFileWarning};
    const auto project = waitOutcome(AudioCueExportAugmenter().augment(beatmap, start, 0.8, 1s)).value;
    ASSERT_TRUE(project);
    ASSERT_EQ(project->audioEvents.size(), 2u);
    for (const auto& e : project->audioEvents) {
        EXPECT_EQ(e.timelineOffset, 5s);  // two 2 s bars after the 1 s offset
        // The augmenter's gain of 0.8 times the cue's 50 percent gives 0.4.
        EXPECT_DOUBLE_EQ(e.gain, 0.4);
        EXPECT_EQ(e.clip.channelCount(), 2);
        // 5,292 frames is 0.12 s at 44,100 Hz.
        EXPECT_EQ(e.clip.frameCount(), 5292u);
    }
    // Both events point at one sample buffer rather than at separate copies.
    EXPECT_EQ(project->audioEvents[0].clip.samples().data(), project->audioEvents[1].clip.samples().data());
    EXPECT_EQ(project->warnings, QStringList{AudioCueExportAugmenter::kCustomFileWarning});  // not twice
}

TEST(LinkedAudioExportAugmenter, SeeksTrimsAndChecksTheFile) {
    TempDir dir;
    const QString path = dir.filePath("backing.wav");
    // An empty file is enough: the augmenter checks the path, and the fake loader supplies the
    // audio.
    QFile(path).open(QIODevice::WriteOnly);
    auto loader = std::make_shared<FixedLinkedAudioLoader>(impulseClip(0.5f, 44100));  // 1 s
    LinkedAudioExportAugmenter augmenter(loader);
    // The file is read from 500 ms in, at 50 percent volume.
    LinkedAudioFile file{path, "backing.wav", 500, 50, true};

    // The clip is cut to at most 250 ms and placed at 3 s.
    const auto placed = waitOutcome(augmenter.augment(file, emptyProject(), 250ms, 3s)).value;
    ASSERT_TRUE(placed);
    ASSERT_EQ(placed->audioEvents.size(), 1u);
    EXPECT_EQ(placed->audioEvents[0].timelineOffset, 3s);
    EXPECT_EQ(placed->audioEvents[0].gain, 0.5);
    EXPECT_EQ(placed->audioEvents[0].clip.frameCount(), 11025u);  // 22,050 left after the seek, cut to 250 ms

    file.offsetMilliseconds = 5000;  // beyond the clip: an empty clip, still placed
    const auto beyond = waitOutcome(augmenter.augment(file, emptyProject())).value;
    EXPECT_EQ(beyond->audioEvents.at(0).clip.frameCount(), 0u);

    // With no file, no event is added.
    EXPECT_EQ(waitOutcome(augmenter.augment(std::nullopt, emptyProject())).value->audioEvents.size(), 0u);

    struct Case {
        LinkedAudioFile file;
        QString error;
    };
    // Each case fails before loading: volume above 100, a missing path, a directory, a device node
    // and a URL.
    for (const auto& c : std::vector<Case>{
             {{path, "b", 0, 101, true},
              "linkedAudioFile.volumePercent: Linked audio export volume must stay within 0\u2013100 percent. (value: 101)"},
             {{dir.filePath("gone.wav"), "b", 0, 80, true}, "Linked audio file not found: " + dir.filePath("gone.wav")},
             {{dir.path(), "b", 0, 80, true}, "Linked audio file not found: " + dir.path()},
             {{"/dev/zero", "b", 0, 80, true}, "Linked audio file not found: /dev/zero"},
             {{"https://example.com/a.mp3", "b", 0, 80, true}, "Linked audio file not found: https://example.com/a.mp3"},
         }) {
        EXPECT_EQ(waitOutcome(augmenter.augment(c.file, emptyProject())).error, c.error);
    }
    EXPECT_EQ(loader->requests.size(), 2u);  // no bad file ever reached the loader
}

TEST(ExportWaveFileWriter, WritesTheEncodersBytesAndChecksEveryWrite) {
    TempDir dir;
    std::vector<float> samples(70000 * 2);  // more than one block
    // Values step from -1 toward 1 in steps of 0.01, and samples 3 and 5 are then set apart, one
    // of them beyond full scale.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>((i % 201) / 100.0 - 1.0);
    samples[3] = 1.5f;
    samples[5] = -0.5f;
    const QString path = dir.filePath("a.wav");
    const auto bytes = ExportWaveFileWriter::write(path, 2, samples);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_EQ(static_cast<std::uint64_t>(written.size()), bytes);
    // The file must match the encoder byte for byte, and the returned count must equal its size.
    EXPECT_EQ(written, WaveFileEncoder::encode(2, samples));

    // /dev/full refuses every write, so the failure has to come back as IoError.
    EXPECT_THROW(ExportWaveFileWriter::write(QStringLiteral("/dev/full"), 2, samples), IoError);
    // The second argument counts samples at 2 bytes each. kMaxDataBytes / 2 + 1 is just over the
    // limit and one below it passes, while 3 samples do not split into 2 channels.
    EXPECT_THROW(ExportWaveFileWriter::validate(2, ExportWaveFileWriter::kMaxDataBytes / 2 + 1), StateError);
    EXPECT_NO_THROW(ExportWaveFileWriter::validate(2, ExportWaveFileWriter::kMaxDataBytes / 2 - 1));
    EXPECT_THROW(ExportWaveFileWriter::validate(2, 3), ArgumentError);
}
