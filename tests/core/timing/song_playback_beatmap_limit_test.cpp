// The played-bar limit and songs that never passed the write validator.
#include "song_beatmap_fixtures.h"

#include "core/errors/orvanta_error.h"

#include <climits>
#include <cstdint>

namespace orvanta {
namespace {

using namespace beatmap_fixtures;

// One billion: as a repeat count it pushes bar totals past the 32-bit range, since four bars
// repeated a billion times already exceed INT_MAX.
constexpr int kBillion = 1'000'000'000;

// Takes the song by value and returns it with its loops replaced, so a fixture song can get loops
// inside a brace initializer.
Song withLoops(Song s, std::vector<SongLoop> loops) {
    s.loops = std::move(loops);
    return s;
}

// The expected count is 64-bit because several cases total far more than INT_MAX bars.
struct CountCase {
    const char* name;
    Song song;
    std::int64_t playedBars;
};

// In the worked example, eight bars and a two-bar count-in make 10, loop bars 3–4 repeated once
// add 2, and the one-bar ending on pass 1 adds 1, giving 13.
TEST(PlayedBarCount, CountsCountInPassesAndEndingsIn64BitWithSaturation) {
    // A billion repeats of four bars on an eight-bar song add 4,000,000,000 to the 8, written as 4
    // × (kBillion + 1) + 4. INT_MAX bars plus INT_MAX repeats of all of them give INT_MAX × 2^31,
    // which still fits in 64 bits; three such loops do not, so the sum must stop at INT64_MAX. In
    // the last case only "a" (pass 1) and "c" (pass 2) play: "b" shares pass 1 and pass 9 never
    // comes.
    const std::vector<CountCase> cases{
        {"the worked example", withLoops(song(8, 2), {loop("L", 3, 4, 1, {ending("E", 1, 1)})}), 13},
        {"negative count-in and end bar count nothing", song(-5, -3), 0},
        {"end bar INT_MAX", song(INT_MAX), INT_MAX},
        {"a billion repeats of four bars", withLoops(song(8), {loop("L", 1, 4, kBillion)}), 4LL * (kBillion + 1) + 4},
        {"INT_MAX repeats of an INT_MAX-bar loop", withLoops(song(INT_MAX), {loop("L", 1, INT_MAX, INT_MAX)}),
         (1LL << 31) * INT_MAX},
        {"several huge loops saturate",
         withLoops(song(1), {loop("A", 1, INT_MAX, INT_MAX), loop("B", 1, INT_MAX, INT_MAX), loop("C", 1, INT_MAX, INT_MAX)}),
         INT64_MAX},
        {"only the first ending of a pass plays",
         withLoops(song(1), {loop("L", 1, 1, 1, {ending("a", 1, 5), ending("b", 1, 7), ending("c", 2, 3), ending("d", 9, 1)})}),
         2 + 5 + 3},
    };
    for (const auto& c : cases) {
        // Names the failing case in the output, since every case shares one assertion.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SongPlaybackBeatmapBuilder::countPlayedBars(c.song), c.playedBars);
    }
}

TEST(PlayedBarLimit, TenThousandBarsBuildAndOneMoreIsRefused) {
    // A song of exactly maxPlayedBars bars builds, so the limit is inclusive.
    EXPECT_EQ(build(song(SongPlaybackBeatmapBuilder::maxPlayedBars)).size(), 10000);
    // The count-in counts toward the limit, so 10000 bars plus one count-in bar is refused; 100000
    // bars with the whole song repeated 99999 times gives 100000 × 100000, a count the message
    // must print in full beyond the int range.
    const std::vector<std::pair<Song, QString>> refused{
        {song(10000, 1), "10001"},
        {song(INT_MAX), "2147483647"},
        {withLoops(song(100000), {loop("L", 1, 100000, 99999)}), "10000000000"},
    };
    for (const auto& [s, count] : refused) {
        try {
            SongPlaybackBeatmapBuilder().build(s);
            ADD_FAILURE() << "built a song of " << count.toStdString() << " played bars";
        } catch (const ArgumentError& error) {
            // The error names the whole song, carries the count as its value text and states the
            // limit in its message.
            EXPECT_EQ(error.name(), "song");
            EXPECT_EQ(error.message(), "Beatmap would have " + count + " played bars; the limit is 10000.");
            EXPECT_EQ(error.valueText(), count);
        }
    }
}

// Songs that break the write validator's rules: each builds a consistently numbered beatmap of the
// counted size, or is refused by the limit; none may crash, hang, overflow or allocate without bound.
TEST(BeatmapBuilderBadInput, UnvalidatedSongsGiveABeatmapOrTheLimitError) {
    // Copies the song, lets the given lambda set fields the fixtures take no argument for, and
    // returns the changed copy.
    const auto make = [](Song s, auto change) {
        change(s);
        return s;
    };
    // An ending on pass 2 of three bars, loaded with a change past its bars, a change at bar -1
    // with INT_MAX values, zero tempo and meter, INT_MAX and INT_MIN leads, and an empty pattern.
    SongLoopAlternativeEnding wild = ending("W", 2, 3);
    wild.tempoChanges = {tempo("t", 7, 0, -1, 0), tempo("u", -1, INT_MAX, INT_MAX, INT_MAX)};
    wild.songEvents = {cuedEvent("e", 2, INT_MAX), cuedEvent("f", 1, INT_MIN), cuedEvent("g", 9, 0)};
    wild.beatPatterns = {pattern("p", 2, {}, Subdivision::eight, -4)};

    const std::vector<std::pair<const char*, Song>> cases{
        {"zero everything", make(song(0), [](Song& s) { s.startBpm = 0; s.beatsPerBar = 0; s.beatUnit = 0; })},
        {"negative counts", make(song(-1, -1), [](Song& s) { s.beatsPerBar = -7; })},
        {"a billion beats per bar", make(song(3, 2), [](Song& s) { s.beatsPerBar = kBillion; })},
        {"a billion beats per bar from a change",
         make(song(3), [](Song& s) { s.tempoChanges = {tempo("t", 2, 120, kBillion)}; })},
        {"inverted loop", withLoops(song(6), {loop("L", 5, 2, 1)})},
        {"inverted loop with a billion repeats and an ending", withLoops(song(6), {loop("L", 5, 2, kBillion, {ending("E", 700, 2)})})},
        {"empty loop with INT_MAX repeats", withLoops(song(6), {loop("L", 3, 2, INT_MAX)})},
        {"negative repeats", withLoops(song(6), {loop("L", 2, 3, -5, {ending("E", 1, 1)})})},
        {"overlapping loops", withLoops(song(8), {loop("A", 1, 5, 1), loop("B", 3, 8, 1), loop("C", 4, 4, 1)})},
        {"one loop inside another", withLoops(song(10), {loop("A", 1, 10, 1), loop("B", 3, 4, 1)})},
        {"loop beyond the end bar", withLoops(song(4), {loop("A", 7, 9, 1)})},
        {"loop before bar 1", withLoops(song(4), {loop("A", -3, 2, 1)})},
        {"items beyond the end bar",
         make(song(4), [](Song& s) {
             s.tempoChanges = {tempo("t", 99, 90), tempo("u", -2, 0, 0, 0)};
             s.songEvents = {cuedEvent("e", 50, 1), cuedEvent("f", -3, -4)};
             s.beatPatterns = {pattern("p", 77, {H}), pattern("q", 0, {})};
         })},
        {"INT_MAX and INT_MIN leads",
         make(song(4, 2), [](Song& s) { s.songEvents = {cuedEvent("e", 3, INT_MAX), cuedEvent("f", 3, INT_MIN)}; })},
        {"wild ending", withLoops(song(3), {loop("L", 2, 2, 3, {wild, ending("dup", 2, 5), ending("neg", 3, -4)})})},
        {"duplicate ids", withLoops(song(3), {loop("X", 1, 1, 1, {ending("X", 1, 1)}), loop("X", 2, 2, 1, {ending("X", 2, 1)})})},
        {"ending with INT_MAX bars", withLoops(song(3), {loop("L", 1, 1, 1, {ending("E", 1, INT_MAX)})})},
        {"endings with repeat pass 0 and INT_MAX", withLoops(song(2), {loop("L", 1, 1, 1, {ending("a", 0, 1), ending("b", INT_MAX, 1)})})},
        {"INT_MAX count-in", song(1, INT_MAX)},
        {"loop ending at INT_MAX", withLoops(song(3), {loop("L", INT_MAX, INT_MAX, 1)})},
    };
    for (const auto& [name, s] : cases) {
        SCOPED_TRACE(name);
        // Counted before building so a refusal can be checked against it: the builder may refuse
        // only a song whose count is over the limit.
        const std::int64_t counted = SongPlaybackBeatmapBuilder::countPlayedBars(s);
        try {
            const SongBeatmap beatmap = build(s);
            // A built beatmap stays within the limit, and every bar's accent pattern has at most
            // 32 entries even when a song asks for a billion beats per bar, so memory per bar
            // stays bounded.
            EXPECT_LE(beatmap.size(), SongPlaybackBeatmapBuilder::maxPlayedBars);
            for (const auto& entry : beatmap.entries()) EXPECT_LE(entry.accentPattern.size(), 32u);
        } catch (const ArgumentError& error) {
            // The limit error is the only allowed failure; any other exception escapes and fails
            // the test.
            EXPECT_GT(counted, SongPlaybackBeatmapBuilder::maxPlayedBars);
            EXPECT_EQ(error.name(), "song");
        }
    }
}

// Compares whole label lists, so any change to the order or number of played bars fails here.
TEST(BeatmapBuilderBadInput, OverlappingLoopsNeverReplayBarsOutsideALoop) {
    // Loop B lies inside loop A; after both, play goes on after A's end rather than back after B's.
    EXPECT_EQ(labels(build(withLoops(song(5), {loop("A", 1, 4, 1), loop("B", 2, 3, 1)}))),
              (QStringList{"1", "2", "3", "4", "1.2", "2.2", "3.2", "4.2", "2", "3", "2.2", "3.2", "5"}));
    // An inverted loop plays its endings after their pass and no bars of its own.
    EXPECT_EQ(labels(build(withLoops(song(4), {loop("L", 3, 2, kBillion, {ending("E", 5, 1)})}))),
              (QStringList{"1", "2", "1.1.5", "3", "4"}));
}

}  // namespace
}  // namespace orvanta
