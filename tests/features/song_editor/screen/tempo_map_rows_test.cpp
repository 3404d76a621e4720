/*
 * Checks TempoMapRows::build, which splits a song's bars into segments at its tempo changes. Each
 * segment becomes a tile with a title, a subtitle and the id of the change it starts with. A song
 * whose bars cannot form a map yields no rows and one line of unavailableText. Tile keys are made
 * from each segment's start bar.
 */
#include "features/song_editor/screen/tempo_map_rows.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

// A base song at 120 BPM in 4/4; only the end bar and the changes vary.
Song song(int endBar, std::vector<SongTempoChange> changes = {}) {
    Song s;
    s.id = QStringLiteral("s");
    s.startBpm = 120;
    s.beatsPerBar = 4;
    s.beatUnit = 4;
    s.endBar = endBar;
    s.tempoChanges = std::move(changes);
    return s;
}

// A change stays in 4/4 unless beats and unit are given.
SongTempoChange change(const char* id, int bar, int bpm, int beats = 4, int unit = 4) {
    return {QString::fromLatin1(id), bar, bpm, beats, unit};
}

// "title | subtitle | change id" per tile.
QStringList shown(const TempoMapView& view) {
    QStringList lines;
    // An empty id after the last bar means the tile has no menu.
    for (const auto& row : view.rows) lines << row.title() + " | " + row.subtitle() + " | " + row.tempoChangeId;
    return lines;
}

struct Case {
    const char* name;
    Song song;
    QStringList tiles;
};

TEST(TempoMapRowsTest, SegmentsTitlesAndWhichSegmentHasAMenu) {
    // For example, a change at bar 17 of 32 ends the first segment at bar 16, so the tiles are
    // 1-16 and 17-32, and only the second has an id.
    const std::vector<Case> cases = {
        {"no changes: one tile without a menu", song(32), {"Bars 1-32 | 120 BPM \u00b7 4/4 | "}},
        {"a change at bar 17 splits the map; only its segment has the menu",
         song(32, {change("c17", 17, 140, 3, 4)}),
         {"Bars 1-16 | 120 BPM \u00b7 4/4 | ", "Bars 17-32 | 140 BPM \u00b7 3/4 | c17"}},
        {"a change at the end bar makes a one-bar segment", song(32, {change("end", 32, 90)}),
         {"Bars 1-31 | 120 BPM \u00b7 4/4 | ", "Bars 32-32 | 90 BPM \u00b7 4/4 | end"}},
        {"a change at bar 1 replaces the start values and gives the first segment its menu",
         song(8, {change("one", 1, 100, 6, 8)}), {"Bars 1-8 | 100 BPM \u00b7 6/8 | one"}},
        {"unsorted changes show in bar order", song(20, {change("b", 15, 150), change("a", 5, 110)}),
         {"Bars 1-4 | 120 BPM \u00b7 4/4 | ", "Bars 5-14 | 110 BPM \u00b7 4/4 | a", "Bars 15-20 | 150 BPM \u00b7 4/4 | b"}},
        // The menu edits the change the tile shows: the later one in the list.
        {"two changes at one bar: the later wins, values and menu",
         song(10, {change("first", 4, 100), change("second", 4, 130)}),
         {"Bars 1-3 | 120 BPM \u00b7 4/4 | ", "Bars 4-10 | 130 BPM \u00b7 4/4 | second"}},
        {"a single-bar song", song(1), {"Bars 1-1 | 120 BPM \u00b7 4/4 | "}},
    };
    // Each case is built on its own and named in any failure.
    for (const auto& c : cases) {
        const TempoMapView view = TempoMapRows::build(c.song);
        EXPECT_TRUE(view.available()) << c.name;
        EXPECT_EQ(shown(view), c.tiles) << c.name;
    }
}

TEST(TempoMapRowsTest, DeletingAChangeMergesItsSegmentIntoThePreviousOne) {
    Song edited = song(32, {change("c17", 17, 140, 3, 4), change("c25", 25, 160)});
    // Erasing index 1 drops c25, so the segment from bar 17 runs to the end bar again.
    edited.tempoChanges.erase(edited.tempoChanges.begin() + 1);
    EXPECT_EQ(shown(TempoMapRows::build(edited)),
              (QStringList{"Bars 1-16 | 120 BPM \u00b7 4/4 | ", "Bars 17-32 | 140 BPM \u00b7 3/4 | c17"}));
}

TEST(TempoMapRowsTest, AMapTheBarsCannotMakeIsOneLineOfText) {
    const TempoMapView endBarZero = TempoMapRows::build(song(0));
    EXPECT_FALSE(endBarZero.available());
    EXPECT_TRUE(endBarZero.rows.empty());
    // The message names the field, the rule and the value that broke it.
    EXPECT_EQ(endBarZero.unavailableText, "Tempo map unavailable: song.endBar: must be at least 1 (value: 0)");

    // End bar typed down to 10 while a change sits at bar 17; typing 20 brings the map back.
    const TempoMapView shortened = TempoMapRows::build(song(10, {change("c17", 17, 140)}));
    // Change bars must lie between 1 and the end bar, so bar 17 fails when the end bar is 10.
    EXPECT_EQ(shortened.unavailableText,
              "Tempo map unavailable: change.barIndex: must be between 1 and 10 (value: 17)");
    EXPECT_TRUE(TempoMapRows::build(song(20, {change("c17", 17, 140)})).available());
}

TEST(TempoMapRowsTest, TileKeysAreMadeOfTheStartBar) {
    const TempoMapView view = TempoMapRows::build(song(32, {change("c17", 17, 140)}));
    ASSERT_EQ(view.rows.size(), 2u);
    // Keys come from the start bar, so segments 1-16 and 17-32 get keys ending in 1 and 17.
    EXPECT_EQ(view.rows[0].key(), "tempoMapSegmentTile-1");
    EXPECT_EQ(view.rows[1].key(), "tempoMapSegmentTile-17");
}

}  // namespace
}  // namespace orvanta
