/*
 * Checks SongBeatmap. Construction demands playback bars numbered 1..n, and lookup by playback bar
 * stays within the entries. Count-in entries are counted apart from song entries, and
 * withoutCountIn drops them and renumbers the rest.
 */
#include "core/domain/song_beatmap.h"

#include "core/errors/orvanta_error.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

// A count-in entry with a free label, such as "-2" for two bars before the song.
SongBeatmapEntry countIn(int playbackBar, const QString& label) {
    return {.playbackBarIndex = playbackBar, .barLabel = label, .barKind = SongBeatmapBarKind::countIn};
}

// A notation entry whose label is its own bar number.
SongBeatmapEntry notation(int playbackBar, int bar) {
    return {.playbackBarIndex = playbackBar,
            .barLabel = QString::number(bar),
            .barKind = SongBeatmapBarKind::notation,
            .notationBarIndex = bar};
}

SongBeatmapAudioCueTrigger trigger(const QString& eventId) {
    return {.sourceEventId = eventId, .sourceBarLabel = "1", .label = "Go", .audioCue = {.type = AudioCueType::voice}};
}

TEST(SongBeatmap, EntriesOutOfSequenceAreRefusedAtTheFirstGap) {
    try {
        // Bars 1, 2, 4, 5: the check stops at the first gap, expecting 3 and seeing 4, and names
        // no field.
        SongBeatmap({notation(1, 1), notation(2, 2), notation(4, 3), notation(5, 4)});
        FAIL() << "no error";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.name(), "");
        EXPECT_EQ(error.message(), "Beatmap entries must be sequential from 1..n. Expected playback bar 3, got 4.");
    }
    // Numbering must start at 1, while an empty list is valid.
    EXPECT_THROW(SongBeatmap({notation(0, 1)}), ArgumentError);
    EXPECT_NO_THROW(SongBeatmap(std::vector<SongBeatmapEntry>{}));
}

TEST(SongBeatmap, EntryForPlaybackBarIsLimitedToItsEntries) {
    const SongBeatmap beatmap({notation(1, 1), notation(2, 2)});
    EXPECT_EQ(beatmap.entryForPlaybackBar(1), notation(1, 1));
    EXPECT_EQ(beatmap.entryForPlaybackBar(2), notation(2, 2));
    // Zero, one past the end and negative bars all throw a StateError naming the bar.
    for (int outside : {0, 3, -1}) {
        try {
            beatmap.entryForPlaybackBar(outside);
            FAIL() << outside;
        } catch (const StateError& error) {
            EXPECT_EQ(error.text(), QStringLiteral("Beatmap entry not found for playback bar %1.").arg(outside));
        }
    }
}

TEST(SongBeatmap, CountInOnlyHasNoSongEntries) {
    const SongBeatmap beatmap({countIn(1, "-2"), countIn(2, "-1")});
    EXPECT_EQ(beatmap.countInBarCount(), 2);
    try {
        beatmap.firstSongEntry();
        FAIL() << "no error";
    } catch (const StateError& error) {
        EXPECT_EQ(error.text(), "Beatmap has no song entries.");
    }
    // With only count-in bars, removing them leaves an empty beatmap.
    EXPECT_TRUE(beatmap.withoutCountIn().isEmpty());
}

TEST(SongBeatmap, WithoutCountInRenumbersAndDropsCountInTriggers) {
    SongBeatmapEntry first = countIn(1, "-2");
    first.audioCueTriggers = {trigger("early")};
    SongBeatmapEntry last = countIn(2, "-1");
    last.audioCueTriggers = {trigger("late")};
    SongBeatmapEntry bar1 = notation(3, 1);
    bar1.audioCueTriggers = {trigger("onBar")};
    // Two count-in bars, then two song bars; the count-in triggers go away with their entries.
    const SongBeatmap beatmap({first, last, bar1, notation(4, 2)});
    EXPECT_EQ(beatmap.firstSongEntry(), bar1);

    const SongBeatmap songOnly = beatmap.withoutCountIn();
    ASSERT_EQ(songOnly.size(), 2);
    EXPECT_EQ(songOnly.countInBarCount(), 0);
    SongBeatmapEntry expectedBar1 = bar1;
    // Playback bar 3 becomes 1, while the label, notation index and trigger stay as they were.
    expectedBar1.playbackBarIndex = 1;
    EXPECT_EQ(songOnly.entries()[0], expectedBar1);
    EXPECT_EQ(songOnly.entries()[1].playbackBarIndex, 2);
    EXPECT_EQ(songOnly.entries()[1].barLabel, "2");

    // Without count-in the beatmap is returned as it is.
    EXPECT_EQ(songOnly.withoutCountIn(), songOnly);
    // The same address shows that the result shares the entries vector instead of copying it.
    EXPECT_EQ(&songOnly.withoutCountIn().entries(), &songOnly.entries());
}

}  // namespace
}  // namespace orvanta
