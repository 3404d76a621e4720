/*
 * Tests TempoMapEvaluator on a 16-bar song at 120 BPM in 4/4: resolveAtBar gives the tempo and
 * meter in force at a bar together with the bar where they began, and buildSegments splits the
 * song into runs of bars sharing one state. Changes are sorted by bar, the last one listed at a
 * bar wins, and a change at bar 1 replaces the start. Bars or changes outside 1 to endBar raise
 * ArgumentError.
 */
#include "core/timing/tempo_map_evaluator.h"
#include "core/errors/orvanta_error.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

Song song16(std::vector<SongTempoChange> changes) {
    Song song;
    song.id = "s";
    song.startBpm = 120;
    song.beatsPerBar = 4;
    song.beatUnit = 4;
    song.endBar = 16;
    song.tempoChanges = std::move(changes);
    return song;
}

// Builds a change with id "c" in 4/4 unless another meter is given.
SongTempoChange change(int bar, int bpm, int beats = 4, int unit = 4) { return {"c", bar, bpm, beats, unit}; }

}  // namespace

TEST(TempoMapEvaluator, WithoutChangesEveryBarHasTheStartTempo) {
    const TempoMapEvaluator evaluator;
    const auto song = song16({});
    for (int bar : {1, 8, 16}) EXPECT_EQ(evaluator.resolveAtBar(song, bar), (TempoMapState{1, 120, 4, 4}));
    EXPECT_EQ(evaluator.buildSegments(song), (std::vector<TempoMapSegment>{{1, 16, {1, 120, 4, 4}}}));
}

TEST(TempoMapEvaluator, ChangesListedOutOfOrderMakeSortedSegments) {
    // Listed as bar 9 then bar 5; each segment ends the bar before the next change, giving 1–4,
    // 5–8 and 9–16.
    const auto song = song16({change(9, 90, 3, 4), change(5, 140, 7, 8)});
    EXPECT_EQ(TempoMapEvaluator().buildSegments(song),
              (std::vector<TempoMapSegment>{{1, 4, {1, 120, 4, 4}}, {5, 8, {5, 140, 7, 8}}, {9, 16, {9, 90, 3, 4}}}));
    EXPECT_EQ(TempoMapEvaluator().resolveAtBar(song, 8), (TempoMapState{5, 140, 7, 8}));
    EXPECT_EQ(TempoMapEvaluator().resolveAtBar(song, 9), (TempoMapState{9, 90, 3, 4}));
}

TEST(TempoMapEvaluator, LastChangeAtABarWinsAndBarOneReplacesTheStart) {
    const TempoMapEvaluator evaluator;
    const auto twoAtFive = song16({change(5, 100), change(5, 140)});
    EXPECT_EQ(evaluator.resolveAtBar(twoAtFive, 5).bpm, 140);
    // Both changes at bar 5 make one segment, so the song splits into just two.
    EXPECT_EQ(evaluator.buildSegments(twoAtFive).size(), 2u);

    const auto atOne = song16({change(1, 96, 6, 8)});
    // A change at bar 1 leaves no start segment: one segment with the change's state covers every
    // bar.
    EXPECT_EQ(evaluator.buildSegments(atOne), (std::vector<TempoMapSegment>{{1, 16, {1, 96, 6, 8}}}));
}

TEST(TempoMapEvaluator, RefusesBarsAndChangesOutsideTheSong) {
    struct Case { Song song; int bar; bool segments; const char* text; };
    // Both methods check a change's bar even when the asked bar is valid, and an end bar of 0 is
    // reported as such rather than as a bar out of range.
    const std::vector<Case> cases{
        {song16({}), 0, false, "barIndex: must be between 1 and 16 (value: 0)"},
        {song16({}), 17, false, "barIndex: must be between 1 and 16 (value: 17)"},
        {song16({change(17, 100)}), 1, false, "change.barIndex: must be between 1 and 16 (value: 17)"},
        {song16({change(17, 100)}), 1, true, "change.barIndex: must be between 1 and 16 (value: 17)"},
        {song16({}).copyWith({.endBar = 0}), 1, true, "song.endBar: must be at least 1 (value: 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            if (c.segments) {
                TempoMapEvaluator().buildSegments(c.song);
            } else {
                TempoMapEvaluator().resolveAtBar(c.song, c.bar);
            }
            ADD_FAILURE() << "no error";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.text(), c.text);
        }
    }
}
