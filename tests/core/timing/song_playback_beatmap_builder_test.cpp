// Play order, labels, tempo and meter, beat patterns and events of the beatmap builder.
#include "song_beatmap_fixtures.h"

namespace orvanta {
namespace {

using namespace beatmap_fixtures;

// Two count-in bars, loop 3..4 played twice with a one-bar ending after pass 1, and an event at bar 5
// whose cue sounds two played bars early.
TEST(BeatmapBuilderDump, CountInLoopEndingAndEarlyCueReadAsPlayed) {
    Song s = song(8, 2);
    // repeatCount 1 gives two passes, and the ending after pass 1 plays between bar 4 and the
    // second pass's bar 3.
    s.loops = {loop("L", 3, 4, 1, {ending("E", 1, 1)})};
    s.songEvents = {cuedEvent("ev", 5, 2, "Chorus")};

    // Each row gives the played position, label, kind, pass, notation bar, tempo, meter,
    // subdivision and accents; indented lines are the bar's events and cue triggers. Counting back
    // two played bars from bar 5 at position 10 passes 4.2 and reaches 3.2, which carries the
    // Chorus cue. The ending bar reports bar=4, the loop's last bar.
    const QString expected = QString::fromUtf8(R"dump(1 "-2" countIn pass=1 tempo=120 meter=4/4 subdivision=one accents=HNNN
2 "-1" countIn pass=1 tempo=120 meter=4/4 subdivision=one accents=HNNN
3 "1" notation pass=1 bar=1 tempo=120 meter=4/4 subdivision=one accents=HNNN
4 "2" notation pass=1 bar=2 tempo=120 meter=4/4 subdivision=one accents=HNNN
5 "3" notation pass=1 bar=3 tempo=120 meter=4/4 subdivision=one accents=HNNN
  event loopStart L "Loop start (1/2)" loop=3-4 iteration=1/2 source=3
6 "4" notation pass=1 bar=4 tempo=120 meter=4/4 subdivision=one accents=HNNN
  event loopEnd L "Loop end (1/2)" loop=3-4 iteration=1/2 source=4
7 "1.1.1" alternativeEnding pass=1 bar=4 loop=L ending=E endingBar=1 tempo=120 meter=4/4 subdivision=one accents=HNNN
8 "3.2" notation pass=2 bar=3 tempo=120 meter=4/4 subdivision=one accents=HNNN
  event loopStart L "Loop start (2/2)" loop=3-4 iteration=2/2 source=3
  cue ev "Chorus" from "5" midPulse volume=80
9 "4.2" notation pass=2 bar=4 tempo=120 meter=4/4 subdivision=one accents=HNNN
  event loopEnd L "Loop end (2/2)" loop=3-4 iteration=2/2 source=4
10 "5" notation pass=1 bar=5 tempo=120 meter=4/4 subdivision=one accents=HNNN
  event songMarker ev "Chorus" source=5
11 "6" notation pass=1 bar=6 tempo=120 meter=4/4 subdivision=one accents=HNNN
12 "7" notation pass=1 bar=7 tempo=120 meter=4/4 subdivision=one accents=HNNN
13 "8" notation pass=1 bar=8 tempo=120 meter=4/4 subdivision=one accents=HNNN
)dump");
    EXPECT_EQ(songBeatmapTextDump(build(s)), expected);
}

struct OrderCase {
    const char* name;
    Song song;
    QStringList labels;
};

TEST(BeatmapBuilderOrder, LabelsFollowPlayOrder) {
    // The lambda takes the song by value, so each case gets its own copy to change.
    const auto withLoops = [](Song s, std::vector<SongLoop> loops) {
        s.loops = std::move(loops);
        return s;
    };
    // A plain number is a notation bar on its first pass, N.P is bar N on pass P, negatives are
    // count-in bars, and an ending bar reads loop.endingBar.pass, where loops are numbered from 1
    // by start bar. So loop A at 2..3 is loop 1 and its ending after pass 2 reads 1.1.2. An ending
    // for pass 3 of a loop with only two passes never appears.
    const std::vector<OrderCase> cases{
        {"plain song", song(3), {"1", "2", "3"}},
        {"count-in only before bar 1", song(1, 3), {"-3", "-2", "-1", "1"}},
        {"loop played three times",
         withLoops(song(8), {loop("A", 3, 4, 2)}),
         {"1", "2", "3", "4", "3.2", "4.2", "3.3", "4.3", "5", "6", "7", "8"}},
        {"two-bar ending after the last pass",
         withLoops(song(8), {loop("A", 3, 4, 2, {ending("E", 3, 2)})}),
         {"1", "2", "3", "4", "3.2", "4.2", "3.3", "4.3", "1.1.3", "1.2.3", "5", "6", "7", "8"}},
        {"one-bar loop at the song's end",
         withLoops(song(2), {loop("A", 2, 2, 1)}),
         {"1", "2", "2.2"}},
        {"loops listed out of order are numbered by start bar",
         withLoops(song(7), {loop("B", 5, 6, 1, {ending("EB", 1, 1)}), loop("A", 2, 3, 1, {ending("EA", 2, 1)})}),
         {"1", "2", "3", "2.2", "3.2", "1.1.2", "4", "5", "6", "2.1.1", "5.2", "6.2", "7"}},
        {"adjacent loops", withLoops(song(4), {loop("A", 1, 2, 1), loop("B", 3, 4, 1)}),
         {"1", "2", "1.2", "2.2", "3", "4", "3.2", "4.2"}},
        {"an ending for a pass that never plays is skipped",
         withLoops(song(2), {loop("A", 1, 1, 1, {ending("E", 3, 1)})}),
         {"1", "1.2", "2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(labels(build(c.song)), c.labels);
    }
}

TEST(BeatmapBuilderOrder, EndingBarsReferToTheirLoopAndEnding) {
    Song s = song(4);
    // Loop 2..3 plays twice, and the two-bar ending after pass 2 plays last, so its second bar is
    // labelled 1.2.2.
    s.loops = {loop("A", 2, 3, 1, {ending("E", 2, 2)})};
    const SongBeatmap beatmap = build(s);
    const SongBeatmapEntry& second = entryLabelled(beatmap, "1.2.2");
    EXPECT_EQ(second.barKind, SongBeatmapBarKind::alternativeEnding);
    EXPECT_EQ(second.repeatPass, 2);
    // An ending bar reports the loop's last bar, 3, as its notation bar.
    EXPECT_EQ(second.notationBarIndex, 3);
    EXPECT_EQ(second.loopId, "A");
    EXPECT_EQ(second.alternativeEndingId, "E");
    EXPECT_EQ(second.alternativeEndingBarIndex, 2);
    // Notation bars inside a loop carry no loop or ending references.
    const SongBeatmapEntry& repeated = entryLabelled(beatmap, "3.2");
    EXPECT_EQ(repeated.loopId, std::nullopt);
    EXPECT_EQ(repeated.alternativeEndingId, std::nullopt);
    EXPECT_EQ(repeated.repeatPass, 2);
}

// (label, bpm, beats per bar, beat unit) of every played bar.
struct BarTempo {
    QString label;
    int bpm, beatsPerBar, beatUnit;
    friend bool operator==(const BarTempo&, const BarTempo&) = default;
    // Lets a failed comparison print each bar as label@bpm beats/unit.
    friend void PrintTo(const BarTempo& t, std::ostream* out) {
        *out << t.label.toStdString() << "@" << t.bpm << " " << t.beatsPerBar << "/" << t.beatUnit;
    }
};

std::vector<BarTempo> tempi(const SongBeatmap& beatmap) {
    std::vector<BarTempo> result;
    for (const auto& e : beatmap.entries()) result.push_back({e.barLabel, e.bpm, e.beatsPerBar, e.beatUnit});
    return result;
}

struct TempoCase {
    const char* name;
    Song song;
    std::vector<BarTempo> bars;
};

TEST(BeatmapBuilderTempo, CarriedThroughPassesAndEndings) {
    const auto make = [](int endBar, std::vector<SongTempoChange> changes, std::vector<SongLoop> loops) {
        Song s = song(endBar);
        s.tempoChanges = std::move(changes);
        s.loops = std::move(loops);
        return s;
    };
    // to90 plays after pass 2 and moves to 90 BPM in 3/4 at its first bar; earlyTo90 is the same
    // ending after pass 1; twoChangesAtOneBar has two changes at its second bar.
    SongLoopAlternativeEnding to90 = ending("E", 2, 1);
    to90.tempoChanges = {tempo("te", 1, 90, 3, 4)};
    SongLoopAlternativeEnding earlyTo90 = to90;
    earlyTo90.repeatPass = 1;
    SongLoopAlternativeEnding twoChangesAtOneBar = ending("E", 1, 2);
    twoChangesAtOneBar.tempoChanges = {tempo("first", 2, 70), tempo("second", 2, 80)};

    Song plain = song(2);
    plain.startBpm = 96;
    plain.beatsPerBar = 6;
    plain.beatUnit = 8;

    // Song changes apply from their bar onward, and the later of two at one bar wins, but each
    // loop pass starts again from the song's tempo map. An ending's tempo carries past the loop
    // only when it follows the last pass, and only until the next song change or loop: in the to90
    // case bar 3 plays at 90 in 3/4, then bar 4, where loop B starts, plays at 120. Inside an
    // ending, the earlier of two changes at one bar wins, so 70 beats 80.
    const std::vector<TempoCase> cases{
        {"a plain song plays every bar at its start values", plain, {{"1", 96, 6, 8}, {"2", 96, 6, 8}}},
        {"changes listed out of order apply by bar",
         make(4, {tempo("b", 4, 100), tempo("a", 2, 90, 3, 8)}, {}),
         {{"1", 120, 4, 4}, {"2", 90, 3, 8}, {"3", 90, 3, 8}, {"4", 100, 4, 4}}},
        {"of two changes at one bar the later in the list wins",
         make(2, {tempo("a", 2, 90), tempo("b", 2, 100)}, {}),
         {{"1", 120, 4, 4}, {"2", 100, 4, 4}}},
        {"every pass starts again from the tempo map",
         make(4, {tempo("t", 3, 100)}, {loop("A", 1, 4, 1)}),
         {{"1", 120, 4, 4}, {"2", 120, 4, 4}, {"3", 100, 4, 4}, {"4", 100, 4, 4},
          {"1.2", 120, 4, 4}, {"2.2", 120, 4, 4}, {"3.2", 100, 4, 4}, {"4.2", 100, 4, 4}}},
        {"an ending of the last pass keeps its tempo past the loop until the next loop",
         make(5, {}, {loop("A", 1, 2, 1, {to90}), loop("B", 4, 4, 1)}),
         {{"1", 120, 4, 4}, {"2", 120, 4, 4}, {"1.2", 120, 4, 4}, {"2.2", 120, 4, 4}, {"1.1.2", 90, 3, 4},
          {"3", 90, 3, 4}, {"4", 120, 4, 4}, {"4.2", 120, 4, 4}, {"5", 120, 4, 4}}},
        {"a song change after the loop ends the ending's tempo",
         make(4, {tempo("t", 4, 140)}, {loop("A", 1, 2, 1, {to90})}),
         {{"1", 120, 4, 4}, {"2", 120, 4, 4}, {"1.2", 120, 4, 4}, {"2.2", 120, 4, 4}, {"1.1.2", 90, 3, 4},
          {"3", 90, 3, 4}, {"4", 140, 4, 4}}},
        {"an ending of an earlier pass affects only itself",
         make(3, {}, {loop("A", 1, 2, 1, {earlyTo90})}),
         {{"1", 120, 4, 4}, {"2", 120, 4, 4}, {"1.1.1", 90, 3, 4}, {"1.2", 120, 4, 4}, {"2.2", 120, 4, 4},
          {"3", 120, 4, 4}}},
        {"inside an ending the first change at a bar wins",
         make(1, {}, {loop("A", 1, 1, 1, {twoChangesAtOneBar})}),
         {{"1", 120, 4, 4}, {"1.1.1", 120, 4, 4}, {"1.2.1", 70, 4, 4}, {"1.2", 120, 4, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tempi(build(c.song)), c.bars);
    }
}

struct BarPattern {
    QString label;
    std::vector<AccentLevel> accents;
    Subdivision subdivision;
    friend bool operator==(const BarPattern&, const BarPattern&) = default;
    // Prints the accents by their display labels, then the subdivision's enum name.
    friend void PrintTo(const BarPattern& p, std::ostream* out) {
        *out << p.label.toStdString() << ":";
        for (auto a : p.accents) *out << displayLabel(a).toStdString();
        *out << "/" << enumName(p.subdivision).toStdString();
    }
};

std::vector<BarPattern> patterns(const SongBeatmap& beatmap) {
    std::vector<BarPattern> result;
    for (const auto& e : beatmap.entries()) result.push_back({e.barLabel, e.accentPattern, e.subdivision});
    return result;
}

struct PatternCase {
    const char* name;
    Song song;
    std::vector<BarPattern> bars;
};

TEST(BeatmapBuilderPatterns, ChosenByBarAndPass) {
    const auto make = [](Song s, std::vector<SongBarBeatPattern> beatPatterns, std::vector<SongLoop> loops = {}) {
        s.beatPatterns = std::move(beatPatterns);
        s.loops = std::move(loops);
        return s;
    };
    const auto T = Subdivision::three;
    const auto one = Subdivision::one;
    // The default for a 4/4 bar: one high beat followed by normal ones.
    const std::vector<AccentLevel> def{H, N, N, N};

    // At its first bar this ending has a pattern tied to pass 7 and a later untied one, and it
    // changes to 3/4 at its second bar. The expected result shows that the earlier pattern wins
    // there despite its pass, and that bar 1.2.1 still gets four default accents.
    SongLoopAlternativeEnding patterned = ending("E", 1, 2);
    patterned.beatPatterns = {pattern("first", 1, {L, L}, T, 7), pattern("second", 1, {M})};
    patterned.tempoChanges = {tempo("t", 2, 100, 3, 4)};
    SongLoopAlternativeEnding toThreeFour = ending("E", 2, 1);
    toThreeFour.tempoChanges = {tempo("t", 1, 100, 3, 4)};

    // In the first case loop X plays three times; A has no pass and sounds on bar 2 in passes 1
    // and 3, while B, tied to pass 2, sounds only on 2.2. In the second case p1, for pass 1,
    // applies to bar 1, and p2, for pass 2, never applies, because bars outside loops only play
    // pass 1.
    const std::vector<PatternCase> cases{
        {"a pass's own pattern beats the every-pass one, in that pass only",
         make(song(2), {pattern("A", 2, {L}), pattern("B", 2, {M, M}, T, 2)}, {loop("X", 1, 2, 2)}),
         {{"1", def, one}, {"2", {L}, one}, {"1.2", def, one}, {"2.2", {M, M}, T}, {"1.3", def, one}, {"2.3", {L}, one}}},
        {"a bar outside every loop is pass 1; patterns never carry over",
         make(song(3), {pattern("p1", 1, {L}, T, 1), pattern("p2", 2, {M}, T, 2)}),
         {{"1", {L}, T}, {"2", def, one}, {"3", def, one}}},
        {"of two patterns at a bar the later in the list wins",
         make(song(1), {pattern("a", 1, {L}), pattern("b", 1, {M})}),
         {{"1", {M}, one}}},
        {"bar 1's pattern sounds in the count-in",
         make(song(1, 2), {pattern("p", 1, {H, L}, Subdivision::two)}),
         {{"-2", {H, L}, Subdivision::two}, {"-1", {H, L}, Subdivision::two}, {"1", {H, L}, Subdivision::two}}},
        {"default accents follow the meter, a single high below one beat",
         [] {
             Song s = song(3);
             // Bar 3 drops to 0 beats per bar, and the expected result gives it a single high
             // accent.
             s.tempoChanges = {tempo("t2", 2, 120, 2, 4), tempo("t3", 3, 120, 0, 4)};
             return s;
         }(),
         {{"1", def, one}, {"2", {H, N}, one}, {"3", {H}, one}}},
        {"an ending uses its first pattern at a bar, never the song's, and defaults on the meter before it",
         make(song(1), {pattern("song", 1, {L, L, L, L})}, {loop("X", 1, 1, 1, {patterned})}),
         {{"1", {L, L, L, L}, one}, {"1.1.1", {L, L}, T}, {"1.2.1", def, one}, {"1.2", {L, L, L, L}, one}}},
        {"a meter carried past the loop keeps the tempo map's accent count",
         make(song(2), {}, {loop("X", 1, 1, 1, {toThreeFour})}),
         {{"1", def, one}, {"1.2", def, one}, {"1.1.2", def, one}, {"2", def, one}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(patterns(build(c.song)), c.bars);
    }
    // The carried meter itself: the bar after the loop plays 3/4 with four default accents.
    const SongBeatmap carried = build(cases.back().song);
    EXPECT_EQ(entryLabelled(carried, "2").beatsPerBar, 3);
}

TEST(BeatmapBuilderEvents, ABarShowsTempoLoopAndMarkerEventsInThatOrderInEveryPass) {
    Song s = song(3, 1);
    // Bar 2 holds the tempo change, the one-bar loop and the marker, so each pass of it carries
    // all of their events.
    s.tempoChanges = {tempo("t", 2, 90, 3, 4)};
    s.loops = {loop("A", 2, 2, 1)};
    s.songEvents = {{.id = "m", .barIndex = 2, .label = "Bridge"}};
    const SongBeatmap beatmap = build(s);

    // The two passes differ only in iteration, label and bar label; repeatCount 1 gives a total of
    // 2 iterations.
    const auto loopEvent = [](SongBeatmapEventKind kind, const QString& label, int pass, const QString& at) {
        return SongBeatmapEvent{.id = "A", .kind = kind, .label = label, .barLabel = at, .loopStartBar = 2,
                                .loopEndBar = 2, .loopIteration = pass, .loopTotalIterations = 2, .sourceBarIndex = 2};
    };
    // The tempo event's label gives the BPM and the meter as "Tempo -> 90 BPM (3/4)", and the
    // event appears again on the repeated bar.
    const SongBeatmapEvent tempoEvent{.id = "t", .kind = SongBeatmapEventKind::tempoChange,
                                      .label = "Tempo -> 90 BPM (3/4)", .barLabel = "2.2", .bpm = 90,
                                      .beatsPerBar = 3, .beatUnit = 4, .sourceBarIndex = 2};
    const SongBeatmapEvent marker{.id = "m", .kind = SongBeatmapEventKind::songMarker, .label = "Bridge",
                                  .barLabel = "2.2", .sourceBarIndex = 2};
    EXPECT_EQ(entryLabelled(beatmap, "2.2").events,
              (std::vector<SongBeatmapEvent>{tempoEvent,
                                             loopEvent(SongBeatmapEventKind::loopStart, "Loop start (2/2)", 2, "2.2"),
                                             loopEvent(SongBeatmapEventKind::loopEnd, "Loop end (2/2)", 2, "2.2"),
                                             marker}));
    // Pass 1 of bar 2 carries the same four events, with the loop start labelled 1/2; the count-in
    // bar and bar 3 carry none, even though bar 3 plays after the change.
    EXPECT_EQ(entryLabelled(beatmap, "2").events.size(), 4u);
    EXPECT_EQ(entryLabelled(beatmap, "2").events[1].label, "Loop start (1/2)");
    EXPECT_TRUE(entryLabelled(beatmap, "-1").events.empty());
    EXPECT_TRUE(entryLabelled(beatmap, "3").events.empty());
}

TEST(BeatmapBuilderEvents, EndingBarsShowTheEndingsOwnChangesAndEventsButNoLoopEvents) {
    Song s = song(2);
    SongLoopAlternativeEnding e = ending("E", 1, 2);
    // The changes are listed out of order, with two at ending bar 1. That bar shows both in list
    // order, t1 then t2, before its marker, while its tempo comes from t1, the first change at the
    // bar.
    e.tempoChanges = {tempo("late", 2, 100), tempo("t1", 1, 90), tempo("t2", 1, 95)};
    e.songEvents = {{.id = "m", .barIndex = 1, .label = "Out"}};
    s.loops = {loop("A", 2, 2, 1, {e})};
    const SongBeatmap beatmap = build(s);

    const auto& events = entryLabelled(beatmap, "1.1.1").events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].id, "t1");
    EXPECT_EQ(events[0].label, "Tempo -> 90 BPM (4/4)");
    EXPECT_EQ(events[0].sourceBarIndex, 1);
    EXPECT_EQ(events[0].barLabel, "1.1.1");
    EXPECT_EQ(events[1].id, "t2");
    EXPECT_EQ(events[2].kind, SongBeatmapEventKind::songMarker);
    EXPECT_EQ(events[2].label, "Out");
    EXPECT_EQ(entryLabelled(beatmap, "1.1.1").bpm, 90);
    // The second ending bar carries only the late change and no loop events.
    EXPECT_EQ(entryLabelled(beatmap, "1.2.1").events.size(), 1u);
}

}  // namespace
}  // namespace orvanta
