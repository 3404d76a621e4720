/*
 * Tests LoopExpandedAccentRows::build, which turns a song into one row per played bar. Loop bars
 * repeat once per pass with a (×n) label, and each row carries the accents in force at that bar
 * and pass. Plain patterns hold from their bar until the next plain pattern. Pass patterns hold
 * the same way but apply only on their pass inside loops. Output is capped at 10000 rows and 64
 * default accents. The last test sends a song through previewSongToVariant and
 * previewSongFromVariant and checks that the rows survive and that oversized numbers are clamped.
 */
#include "core/widgets/accent_preview_song.h"
#include "core/widgets/loop_expanded_accent_rows.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <climits>

namespace orvanta {
namespace {

using enum AccentLevel;

SongBarBeatPattern pattern(int bar, std::vector<AccentLevel> accents, std::optional<int> pass = std::nullopt) {
    SongBarBeatPattern p;
    p.barIndex = bar;
    p.accents = std::move(accents);
    p.repeatPass = pass;
    return p;
}

// repeatCount counts extra passes, so loop(3, 4, 2) is played three times, labelled ×1 to ×3.
SongLoop loop(int start, int end, int repeats) { return SongLoop{.startBar = start, .endBar = end, .repeatCount = repeats}; }

Song song(int endBar, std::vector<SongLoop> loops, std::vector<SongBarBeatPattern> patterns, int beatsPerBar = 4) {
    Song s;
    s.endBar = endBar;
    s.beatsPerBar = beatsPerBar;
    s.loops = std::move(loops);
    s.beatPatterns = std::move(patterns);
    return s;
}

QStringList letters(const std::vector<AccentLevel>& accents) {
    QStringList out;
    for (auto level : accents) out << displayLabel(level);
    return out;
}

// "Bar 3 (×2) HHNN" per row: label and marks together read like the preview.
QStringList shown(const Song& s) {
    QStringList out;
    for (const auto& row : LoopExpandedAccentRows::build(s)) out << row.label() + " " + letters(row.accents).join("");
    return out;
}

const std::vector<AccentLevel> hlll{high, low, low, low};

TEST(LoopExpandedAccentRows, ListsEveryPassOfALoopWithItsPassLabel) {
    EXPECT_EQ(shown(song(6, {loop(3, 4, 2)}, {pattern(1, hlll)})),
              (QStringList{"Bar 1 HLLL", "Bar 2 HLLL", "Bar 3 (×1) HLLL", "Bar 4 (×1) HLLL", "Bar 3 (×2) HLLL",
                           "Bar 4 (×2) HLLL", "Bar 3 (×3) HLLL", "Bar 4 (×3) HLLL", "Bar 5 HLLL", "Bar 6 HLLL"}));
}

TEST(LoopExpandedAccentRows, APassPatternChangesOnlyThatPass) {
    EXPECT_EQ(shown(song(6, {loop(3, 4, 2)}, {pattern(1, hlll), pattern(4, {high, high, normal, normal}, 2)})),
              (QStringList{"Bar 1 HLLL", "Bar 2 HLLL", "Bar 3 (×1) HLLL", "Bar 4 (×1) HLLL", "Bar 3 (×2) HLLL",
                           "Bar 4 (×2) HHNN", "Bar 3 (×3) HLLL", "Bar 4 (×3) HLLL", "Bar 5 HLLL", "Bar 6 HLLL"}));
}

TEST(LoopExpandedAccentRows, APassPatternAppliesToThatPassOfEveryLaterLoop) {
    // The pass-1 pattern set at bar 3 still applies on pass 1 of the loop at bars 7-8, even though
    // that loop is listed first. Outside loops and on pass 2, the default of one normal accent per
    // beat shows.
    const auto rows = shown(song(9, {loop(7, 8, 1), loop(3, 4, 1)}, {pattern(3, {high, high, high, high}, 1)}));
    EXPECT_EQ(rows, (QStringList{"Bar 1 NNNN", "Bar 2 NNNN", "Bar 3 (×1) HHHH", "Bar 4 (×1) HHHH", "Bar 3 (×2) NNNN",
                                 "Bar 4 (×2) NNNN", "Bar 5 NNNN", "Bar 6 NNNN", "Bar 7 (×1) HHHH", "Bar 8 (×1) HHHH",
                                 "Bar 7 (×2) NNNN", "Bar 8 (×2) NNNN", "Bar 9 NNNN"}));
}

TEST(LoopExpandedAccentRows, PatternsHoldUntilTheNextOfTheirKindAndTheLastOfABarWins) {
    // Two patterns at bar 2 keep their song order; a pass pattern never reaches bars outside loops.
    const auto rows = shown(song(4, {}, {pattern(2, {low}), pattern(3, {high}, 1), pattern(2, {mute, mute}), pattern(4, {high, high})}, 3));
    // Bar 1 has no pattern, so it shows three normal beats. Bar 3 keeps bar 2's MM because its
    // pass pattern lies outside any loop. Row accents follow the pattern's length, not the meter.
    EXPECT_EQ(rows, (QStringList{"Bar 1 NNN", "Bar 2 MM", "Bar 3 MM", "Bar 4 HH"}));
}

TEST(LoopExpandedAccentRows, SongsThatListNothing) {
    // An end bar of zero or less lists nothing, even when loops and patterns are present.
    EXPECT_TRUE(LoopExpandedAccentRows::build(song(0, {loop(1, 2, 1)}, {pattern(1, hlll)})).empty());
    EXPECT_TRUE(LoopExpandedAccentRows::build(song(-5, {}, {})).empty());
}

TEST(LoopExpandedAccentRows, OddSongsGiveBoundedRowsAndNeverHang) {
    struct Case { const char* name; Song song; std::size_t rows; QString first, last; };
    // With a billion repeats the 10000-row cap falls mid-loop: bar 1 plus two rows per pass for
    // 4999 passes makes 9999, so row 10000 is bar 2 of pass 5000. Overlapping loops give bar 1,
    // six rows for loop 2-4 over two passes, and bars 5-6, nine in all. A loop running past the
    // end gives bars 1 and 2, then bars 3 to 5 twice, eight rows.
    const std::vector<Case> cases{
        {"end bar INT_MAX", song(INT_MAX, {}, {}), 10000, "Bar 1", "Bar 10000"},
        {"a billion repeats", song(8, {loop(2, 3, 1000000000)}, {}), 10000, "Bar 1", "Bar 2 (×5000)"},
        {"reversed loop: skipped, the walk goes on", song(5, {loop(4, 2, 3)}, {}), 4, "Bar 1", "Bar 5"},
        {"overlapping loops: the later start is never reached", song(6, {loop(2, 4, 1), loop(3, 5, 1)}, {}), 9, "Bar 1", "Bar 6"},
        {"a loop past the end is listed whole", song(3, {loop(3, 5, 1)}, {}), 8, "Bar 1", "Bar 5 (×2)"},
        {"a loop starting past the end is not listed", song(3, {loop(5, 6, 1)}, {}), 3, "Bar 1", "Bar 3"},
        {"no extra pass lists the loop once without a label", song(3, {loop(2, 2, 0)}, {}), 3, "Bar 1", "Bar 3"},
        {"loop to INT_MAX", song(INT_MAX, {loop(1, INT_MAX, 2)}, {}), 10000, "Bar 1 (×1)", "Bar 10000 (×1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = LoopExpandedAccentRows::build(c.song);
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows.front().label(), c.first);
        EXPECT_EQ(rows.back().label(), c.last);
    }
}

TEST(LoopExpandedAccentRows, AccentListsAreShownAsTheyAreAndAMalformedMeterStaysBounded) {
    const auto rows = LoopExpandedAccentRows::build(song(2, {}, {pattern(2, std::vector<AccentLevel>(40, low))}, 7));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].accents.size(), 7u);
    EXPECT_EQ(rows[1].accents.size(), 40u);
    // Without a pattern the row length follows the meter, capped at 64 for a huge meter and empty
    // for a negative one. A pattern's 40 accents are kept in full.
    EXPECT_EQ(LoopExpandedAccentRows::build(song(1, {}, {}, 1000000)).front().accents.size(), 64u);
    EXPECT_TRUE(LoopExpandedAccentRows::build(song(1, {}, {}, -3)).front().accents.empty());
}

TEST(AccentPreviewSong, RoundTripsThroughTheQmlValueAndClampsHugeNumbers) {
    const Song original = song(6, {loop(3, 4, 2)}, {pattern(1, hlll), pattern(4, {high, high, normal, normal}, 2)});
    const Song back = previewSongFromVariant(previewSongToVariant(original));
    // Comparing built rows checks that the round trip keeps everything the rows depend on.
    EXPECT_EQ(LoopExpandedAccentRows::build(back), LoopExpandedAccentRows::build(original));

    const QVariantMap huge{{"endBar", 1e12}, {"beatsPerBar", 4},
                           {"loops", QVariantList{QVariantMap{{"startBar", 1}, {"endBar", 2}, {"repeatCount", 1e9}}}},
                           {"beatPatterns", QVariantList{QVariantMap{{"barIndex", 1}, {"accents", QVariantList{"high", "L", 3}},
                                                                     {"repeatPass", QVariant()}}}}};
    // endBar 1e12 clamps to INT_MAX, a repeat count of 1e9 is kept as is, and a null repeatPass
    // becomes no value. Accents given as a name, a letter and a number all convert. The 10000-row
    // cap then bounds the result.
    const Song parsed = previewSongFromVariant(huge);
    EXPECT_EQ(parsed.endBar, INT_MAX);
    EXPECT_EQ(parsed.loops.at(0).repeatCount, 1000000000);
    EXPECT_EQ(parsed.beatPatterns.at(0).accents, (std::vector<AccentLevel>{high, low, mute}));
    EXPECT_FALSE(parsed.beatPatterns.at(0).repeatPass.has_value());
    EXPECT_EQ(LoopExpandedAccentRows::build(parsed).size(), 10000u);
}

}  // namespace
}  // namespace orvanta
