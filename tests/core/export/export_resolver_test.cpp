/*
 * Tests how ExportProjectSourceResolver turns a song or a setlist into timed projects, covering
 * count-ins, pauses, manual waits, split parts, backing placement, warnings and input errors. The
 * fixture builds a fresh resolver on each call from fake song and setlist stores, a fake backing
 * loader returning a 10 s clip, impulse clicks, the real cue augmenter and whatever repair
 * function the test has set. Clicks arrive as one-frame clips and backing as longer ones, which is
 * how firstClick and backingOffsets tell them apart.
 */
#include "core/export/export_project_source_resolver.h"
#include "core/export/offline_pcm_audio_renderer.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "export_fakes.h"
#include "support/temp_dir.h"
#include "wait_outcome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;
using namespace std::chrono_literals;
using std::chrono::microseconds;
using Type = SetlistTransitionStepType;

namespace {

// This is the sample value of the backing clip, added on top of a click wherever both meet.
constexpr float kBacking = 0.1f;

class ResolverFixture : public ::testing::Test {
protected:
    ResolverFixture() {
        // The empty file only has to exist; its audio comes from linkedLoader.
        const QString path = dir.filePath("backing.wav");
        QFile(path).open(QIODevice::WriteOnly);
        backing = LinkedAudioFile{path, "backing.wav", 0, 100, true};
        // 10 s of backing at 44,100 Hz is longer than any song here, so trimming at the song's end
        // shows up in the frame count.
        linkedLoader = std::make_shared<FixedLinkedAudioLoader>(impulseClip(kBacking, 10 * 44100));
    }

    // The resolver is built anew on each call, so a repair set later in a test is picked up.
    ExportProjectSourceResolver resolver() {
        return ExportProjectSourceResolver({songs, setlists, std::make_shared<LinkedAudioExportAugmenter>(linkedLoader),
                                            std::make_shared<ClickTrackExportAugmenter>(std::make_shared<ImpulseClickLoader>()),
                                            std::make_shared<AudioCueExportAugmenter>(), repair});
    }

    std::vector<ResolvedExportProject> resolve(ExportSource source, ExportContentOptions options = {},
                                               ExportMp3Layout layout = ExportMp3Layout::singleFile) {
        // An error fails the test and yields an empty list.
        auto outcome = waitOutcome(resolver().resolveProjects(source, options, layout));
        EXPECT_FALSE(outcome.error) << outcome.error->toStdString();
        return outcome.value.value_or(std::vector<ResolvedExportProject>{});
    }

    QString resolveError(ExportSource source, ExportMp3Layout layout = ExportMp3Layout::singleFile) {
        // The text is empty when resolution succeeds.
        return waitOutcome(resolver().resolveProjects(source, {}, layout)).error.value_or(QString());
    }

    void addSetlist(std::vector<SetlistItem> items) {
        Setlist setlist;
        setlist.id = "L";
        setlist.items = std::move(items);
        // Replaces any earlier setlist L.
        setlists->setlists["L"] = setlist;
    }

    TempDir dir;
    LinkedAudioFile backing;
    std::shared_ptr<FixedLinkedAudioLoader> linkedLoader;
    std::shared_ptr<FakeSongLoader> songs = std::make_shared<FakeSongLoader>();
    std::shared_ptr<FakeSetlistLoader> setlists = std::make_shared<FakeSetlistLoader>();
    // Empty unless a test sets it.
    std::function<QCoro::Task<LinkedAudioFile>(LinkedAudioFile)> repair;
};

// Where each kind of sound starts: the first click (accent high), and the backing audio.
microseconds firstClick(const ResolvedExportProject& p) {
    // Returns the first one-frame event in list order, or -1 µs when there is none.
    for (const auto& e : p.audioEvents)
        if (e.clip.frameCount() == 1) return e.timelineOffset;
    return microseconds(-1);
}
std::vector<microseconds> backingOffsets(const ResolvedExportProject& p) {
    std::vector<microseconds> offsets;
    for (const auto& e : p.audioEvents)
        if (e.clip.frameCount() > 1) offsets.push_back(e.timelineOffset);
    return offsets;
}

}  // namespace

TEST_F(ResolverFixture, SongCountInMovesTheBackingAudioAndLengthensTheProject) {
    Song song = plainSong("A", 120, 2, 2);
    song.linkedAudio = backing;
    songs->songs["A"] = song;
    // The expected 8 s and the backing at 4 s show the count-in taking 4 s before the song. With
    // includeCountIn off, those 4 s are dropped entirely.
    const auto with = resolve(SongExportSource{"A"});
    ASSERT_EQ(with.size(), 1u);
    EXPECT_EQ(with[0].duration, 8s);
    EXPECT_EQ(firstClick(with[0]), 0us);
    EXPECT_EQ(backingOffsets(with[0]), std::vector<microseconds>{4s});

    const auto without = resolve(SongExportSource{"A"}, {.includeCountIn = false});
    EXPECT_EQ(without[0].duration, 4s);
    EXPECT_EQ(backingOffsets(without[0]), std::vector<microseconds>{0s});
    // A song ignores the layout.
    EXPECT_EQ(resolve(SongExportSource{"A"}, {}, ExportMp3Layout::cutOnManual).size(), 1u);
}

// The rendered buffer holds each click and the backing audio on its frame.
TEST_F(ResolverFixture, RenderedSongHasEveryClickAndTheBackingOnItsFrame) {
    Song song = plainSong("A", 120, 1, 1);
    song.linkedAudio = backing;
    songs->songs["A"] = song;
    // Cues are off and clicks are at full volume, so only clicks and backing are mixed.
    const auto projects = resolve(SongExportSource{"A"}, {.includeCues = false, .clickVolumePercent = 100});
    const RenderedAudioBuffer buffer = OfflinePcmAudioRenderer::renderNow(projects.at(0));
    const auto& s = *buffer.samples;
    // One count-in bar plus one song bar, 2 s each.
    ASSERT_EQ(buffer.frameCount(), 4u * 44100);
    const float high = ImpulseClickLoader::valueOf(ClickSoundVariant::accentHigh);
    const float normal = ImpulseClickLoader::valueOf(ClickSoundVariant::normal);
    for (int beat = 0; beat < 8; ++beat) {
        const long long frame = frameAt(microseconds(beat * 500000));
        const float click = beat % 4 == 0 ? high : normal;
        // Beat 4 is the song bar's first beat, the only click where the backing's value is
        // expected on top.
        const float expected = beat == 4 ? click + kBacking : click;  // the backing starts on bar 1
        EXPECT_FLOAT_EQ(s[frame * 2], expected) << beat;
        EXPECT_FLOAT_EQ(s[frame * 2 + 1], expected) << beat;
    }
}

TEST_F(ResolverFixture, SetlistTransitionPlaysCountInAfterPauseWhateverTheOrder) {
    Song song = plainSong("A", 120, 2);
    song.countInBars = 3;  // a song's own count-in is never used in a setlist
    song.linkedAudio = backing;
    songs->songs["A"] = song;
    // Both orders of the same two steps must resolve alike.
    for (const auto& steps : {std::vector{step(Type::pauseTimer, 5), step(Type::countInBars, 2)},
                              std::vector{step(Type::countInBars, 2), step(Type::pauseTimer, 5)}}) {
        addSetlist({item("i", "A", steps)});
        const auto on = resolve(SetlistExportSource{"L"});
        ASSERT_EQ(on.size(), 1u);
        // 5 s of pause, 4 s of count-in and 4 s of song make 13 s.
        EXPECT_EQ(on[0].duration, 13s);
        EXPECT_EQ(firstClick(on[0]), 5s);
        EXPECT_EQ(backingOffsets(on[0]), std::vector<microseconds>{9s});

        const auto off = resolve(SetlistExportSource{"L"}, {.includeCountIn = false});
        // Without the count-in its 4 s stay as silence, so the length is unchanged and the first
        // click and the backing both land at 9 s.
        EXPECT_EQ(off[0].duration, 13s);
        EXPECT_EQ(firstClick(off[0]), 9s);
        EXPECT_EQ(backingOffsets(off[0]), std::vector<microseconds>{9s});
        // The backing stops where the song ends.
        for (const auto& e : off[0].audioEvents)
            if (e.clip.frameCount() > 1) EXPECT_EQ(e.clip.frameCount(), 4u * 44100);
    }
}

TEST_F(ResolverFixture, AllDisabledSetlistGivesOneSilentProjectOrNoPart) {
    // Both items are disabled and name a song that does not exist.
    addSetlist({item("i", "missing", {}, false), item("j", "missing", {step(Type::pauseTimer, 4)}, false)});
    const auto single = resolve(SetlistExportSource{"L"});
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].duration, 0us);
    EXPECT_TRUE(single[0].audioEvents.empty());
    // In the split layout a setlist with nothing enabled gives no part at all.
    EXPECT_TRUE(resolve(SetlistExportSource{"L"}, {}, ExportMp3Layout::cutOnManual).empty());
    EXPECT_TRUE(songs->loaded.isEmpty());  // disabled items are never loaded
}

TEST_F(ResolverFixture, SplitLayoutCutsAtManualWaits) {
    songs->songs["A"] = plainSong("A", 120, 1);
    songs->songs["B"] = plainSong("B", 120, 1);
    // Both items open with a manual wait, and the second adds one count-in bar after it.
    addSetlist({item("a", "A", {step(Type::manual)}), item("b", "B", {step(Type::manual), step(Type::countInBars, 1)})});
    const auto parts = resolve(SetlistExportSource{"L"}, {}, ExportMp3Layout::cutOnManual);
    ASSERT_EQ(parts.size(), 2u);  // the leading manual wait makes no empty part
    EXPECT_EQ(parts[0].duration, 2s);
    EXPECT_EQ(firstClick(parts[0]), 0us);
    // One count-in bar and one song bar, 2 s each.
    EXPECT_EQ(parts[1].duration, 4s);
    EXPECT_EQ(firstClick(parts[1]), 0us);
    EXPECT_EQ(parts[1].audioEvents.size(), 8u);  // the count-in bar and the song bar
    EXPECT_TRUE(parts[0].warnings.isEmpty());

    const auto noCountIn = resolve(SetlistExportSource{"L"}, {.includeCountIn = false}, ExportMp3Layout::cutOnManual);
    // Dropping the count-in keeps its bar as silence, so the part stays 4 s long.
    EXPECT_EQ(noCountIn[1].duration, 4s);
    EXPECT_EQ(firstClick(noCountIn[1]), 2s);  // one bar of silence first
}

// A count-in before the wait is silence in the part the wait closes and adds nothing to the next
// part's count-in, so no click of the next part falls before its start.
TEST_F(ResolverFixture, SplitLayoutCountInBeforeTheWaitStaysInTheClosedPart) {
    songs->songs["A"] = plainSong("A", 120, 1);
    songs->songs["B"] = plainSong("B", 120, 1);
    addSetlist({item("a", "A"), item("b", "B", {step(Type::countInBars, 1), step(Type::manual)})});
    const auto parts = resolve(SetlistExportSource{"L"}, {}, ExportMp3Layout::cutOnManual);
    ASSERT_EQ(parts.size(), 2u);
    // Song A's 2 s plus the silent 2 s of the count-in bar.
    EXPECT_EQ(parts[0].duration, 4s);
    EXPECT_EQ(parts[0].audioEvents.size(), 4u);  // song A only; the count-in bar is silence
    // Song B alone gives four clicks, and none may fall before 0.
    EXPECT_EQ(parts[1].duration, 2s);
    ASSERT_EQ(parts[1].audioEvents.size(), 4u);
    for (const auto& e : parts[1].audioEvents) EXPECT_GE(e.timelineOffset, 0us);
}

TEST_F(ResolverFixture, BackingAudioOnlyWhereTheItemAndTheFileAllowIt) {
    Song song = plainSong("A", 120, 1);
    song.linkedAudio = backing;
    songs->songs["A"] = song;
    // The item's last flag turns backing off for this item, so the loader is never asked.
    addSetlist({item("i", "A", {}, true, false)});
    EXPECT_TRUE(backingOffsets(resolve(SetlistExportSource{"L"})[0]).empty());
    EXPECT_TRUE(linkedLoader->requests.empty());

    // Now the file's own flag forbids playback, and a song export follows that flag as well.
    song.linkedAudio->playInLiveMode = false;
    songs->songs["A"] = song;
    EXPECT_TRUE(backingOffsets(resolve(SongExportSource{"A"})[0]).empty());
}

TEST_F(ResolverFixture, RepairedBackingPathIsUsedAndLogged) {
    Song song = plainSong("A", 120, 1);
    song.linkedAudio = LinkedAudioFile{"/moved/away.wav", "backing.wav", 0, 100, true};
    songs->songs["A"] = song;
    const QString found = backing.filePath;
    // The repair points the moved path at the file that exists.
    repair = [found](LinkedAudioFile f) -> QCoro::Task<LinkedAudioFile> {
        f.filePath = found;
        co_return f;
    };
    CapturingLogSink logs;
    resolve(SongExportSource{"A"});
    ASSERT_EQ(linkedLoader->requests.size(), 1u);
    EXPECT_EQ(linkedLoader->requests[0].filePath, found);
    // The repair is logged at Info level with the old and the new path.
    EXPECT_TRUE(logs.contains(LogLevel::Info, "Repaired linked audio path: /moved/away.wav \u2192 " + found));
}

TEST_F(ResolverFixture, WarningsAppearOnceInFirstFoundOrder) {
    const AudioCue voice{AudioCueType::voice, QStringLiteral("Go"), {}, {}, {}, 100};
    // There are three voice cues in all: two song events and one setlist step.
    Song song = plainSong("A", 120, 4);
    song.songEvents = {SongEvent{"e1", 1, "one", voice, 0}, SongEvent{"e2", 2, "two", voice, 0}};
    songs->songs["A"] = song;
    addSetlist({item("i", "A", {step(Type::audio, 0, voice), step(Type::manual)})});
    // In a single file, the voice warning comes once, followed by the manual-wait warning, in the
    // order they are met.
    EXPECT_EQ(resolve(SetlistExportSource{"L"})[0].warnings,
              (QStringList{ExportProjectSourceResolver::kVoiceCueWarning, ExportProjectSourceResolver::kManualWaitWarning}));
    // Splitting turns the manual wait into a cut, so its warning goes away.
    EXPECT_EQ(resolve(SetlistExportSource{"L"}, {}, ExportMp3Layout::cutOnManual)[0].warnings,
              QStringList{ExportProjectSourceResolver::kVoiceCueWarning});
    // Even with cues off, a song export still warns about its voice cues.
    EXPECT_EQ(resolve(SongExportSource{"A"}, {.includeCues = false})[0].warnings,
              QStringList{ExportProjectSourceResolver::kVoiceCueWarning});
}

TEST_F(ResolverFixture, BadInputEndsTheResolutionWithItsError) {
    // BPM 0 is refused, and the error names the field and the value.
    songs->songs["Z"] = plainSong("Z", 0, 1);
    songs->songs["A"] = plainSong("A", 120, 1);
    EXPECT_EQ(resolveError(SongExportSource{"nope"}), "Song not found: nope");
    EXPECT_EQ(resolveError(SetlistExportSource{"nope"}), "Setlist not found: nope");
    EXPECT_EQ(resolveError(SongExportSource{"Z"}), "startBpm: BPM must be greater than zero. (value: 0)");
    addSetlist({item("i", "A"), item("j", "deleted")});
    EXPECT_EQ(resolveError(SetlistExportSource{"L"}), "Song not found: deleted");
    // A zero-bar count-in step is refused, checked here in the split layout.
    addSetlist({item("i", "A", {step(Type::countInBars, 0)})});
    EXPECT_EQ(resolveError(SetlistExportSource{"L"}, ExportMp3Layout::cutOnManual),
              "step.value: count-in bars must be at least 1 (value: 0)");
}
