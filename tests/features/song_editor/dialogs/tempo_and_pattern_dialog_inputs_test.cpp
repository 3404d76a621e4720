/*
 * Checks the adapters that build tempo-change and beat-pattern dialog inputs from a
 * FakeItemTarget's song. A dialog's defaults come from the song, its bar limit from the target's
 * maximumBar or the song's end bar, and a successful save writes the whole list back in one
 * replaceTempoChanges or replaceBeatPatterns call, which target.calls records. Cancelling or a
 * refused save leaves both the song and the call log untouched.
 */
#include "features/song_editor/dialogs/tempo_and_pattern_dialog_inputs.h"

#include "features/song_editor/support/fake_item_target.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

// Short aliases keep the accent vectors in the pattern literals readable.
constexpr auto H = AccentLevel::high;
constexpr auto N = AccentLevel::normal;

// A 32-bar song at 120 BPM in 4/4, in 7/8 from bar 20, with two tempo changes and two patterns.
Song editedSong() {
    Song song;
    song.id = "s1";
    song.endBar = 32;
    // Each tempo change is id, bar, BPM, beats per bar, beat unit, so t2 switches to 140 BPM in
    // 7/8 at bar 20.
    song.tempoChanges = {{"t1", 5, 90, 4, 4}, {"t2", 20, 140, 7, 8}};
    song.beatPatterns = {{"p1", 2, {H, N, N, N}, Subdivision::one, std::nullopt},
                         {"p2", 3, {N, N, N, N}, Subdivision::two, 2}};
    return song;
}

}  // namespace

TEST(TempoAndPatternDialogInputsTest, AddAppendsANewChangeWithTheFormsValuesAsDefaults) {
    Song song = editedSong();
    song.startBpm = 96;
    song.beatsPerBar = 3;
    song.beatUnit = 8;
    FakeItemTarget target(song);
    target.maximumBar = 24;  // the End bar field, not yet the draft's end bar

    // No initial value means adding, so the state starts from the song's own 96 BPM in 3/8 with an
    // empty bar field.
    TempoChangeDialogModel model(songTempoChangeDialogInputs(target, std::nullopt));
    EXPECT_EQ(model.state(), TempoChangeDialogState::start(std::nullopt, 96, 3, 8));
    model.setBarIndexText("25");
    // Bar 25 exceeds maximumBar 24, so save fails with the message and nothing reaches the target.
    EXPECT_FALSE(model.save());
    EXPECT_EQ(model.barIndexError(), "Bar index must be at most 24");
    EXPECT_TRUE(target.calls.isEmpty());

    model.setBarIndexText("9");
    ASSERT_TRUE(model.save());
    EXPECT_EQ(target.calls, QStringList{"replaceTempoChanges"});
    ASSERT_EQ(target.song.tempoChanges.size(), 3u);
    const auto& added = target.song.tempoChanges.back();
    // The added change takes bar 9 and the song's 96 BPM in 3/8; its id is only required to be
    // non-empty and different from t1 and t2.
    EXPECT_EQ(added, (SongTempoChange{added.id, 9, 96, 3, 8}));
    EXPECT_FALSE(added.id.isEmpty());
    EXPECT_NE(added.id, "t1");
    EXPECT_NE(added.id, "t2");
}

TEST(TempoAndPatternDialogInputsTest, EditReplacesTheItemInPlaceAndCancelChangesNothing) {
    FakeItemTarget target(editedSong());
    // Both dialogs are edited and then cancelled; the song must still equal a fresh editedSong and
    // no call may be recorded.
    TempoChangeDialogModel cancelled(songTempoChangeDialogInputs(target, target.song.tempoChanges.front()));
    cancelled.setBpmText("100");
    cancelled.cancel();
    BeatPatternDialogModel cancelledPattern(songBeatPatternDialogInputs(target, std::nullopt));
    cancelledPattern.setBarIndexText("4");
    cancelledPattern.cancel();
    EXPECT_TRUE(target.calls.isEmpty());
    EXPECT_EQ(target.song, editedSong());

    TempoChangeDialogModel tempo(songTempoChangeDialogInputs(target, target.song.tempoChanges.front()));
    tempo.setBpmText("100");
    ASSERT_TRUE(tempo.save());
    // Editing t1 replaces it at the same position with the same id, changing only its BPM; t2 is
    // untouched.
    EXPECT_EQ(target.song.tempoChanges,
              (std::vector<SongTempoChange>{{"t1", 5, 100, 4, 4}, {"t2", 20, 140, 7, 8}}));

    BeatPatternDialogModel pattern(songBeatPatternDialogInputs(target, target.song.beatPatterns.front()));
    pattern.setBarIndexText("6");
    ASSERT_TRUE(pattern.save());
    EXPECT_EQ(target.song.beatPatterns.front(),
              (SongBarBeatPattern{"p1", 6, {H, N, N, N}, Subdivision::one, std::nullopt}));
    EXPECT_EQ(target.song.beatPatterns.back(), editedSong().beatPatterns.back());
    EXPECT_EQ(target.calls, (QStringList{"replaceTempoChanges", "replaceBeatPatterns"}));
}

TEST(TempoAndPatternDialogInputsTest, APatternBeyondTheSongGetsTheBeatsOfItsLastBar) {
    FakeItemTarget target(editedSong());
    BeatPatternDialogModel model(songBeatPatternDialogInputs(target, std::nullopt));
    // With an empty bar the pattern shows 4 chips, matching 4/4. Bar 40 lies past the 7/8 change
    // at bar 20, so it shows 7 chips, yet save still refuses it because the song ends at bar 32.
    // At bar 32 the pattern saves with 7 accents: one high, then six normal.
    EXPECT_EQ(model.chipLabels().size(), 4);
    model.setBarIndexText("40");
    EXPECT_EQ(model.chipLabels().size(), 7);
    EXPECT_FALSE(model.save());
    EXPECT_EQ(model.barIndexError(), "Bar index must be at most 32");
    model.setBarIndexText("32");
    ASSERT_TRUE(model.save());
    EXPECT_EQ(target.song.beatPatterns.size(), 3u);
    EXPECT_EQ(target.song.beatPatterns.back().accents, (std::vector{H, N, N, N, N, N, N}));
}
