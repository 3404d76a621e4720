// Where the beatmap builder places cue triggers, and in which order.
#include "song_beatmap_fixtures.h"

namespace orvanta {
namespace {

using namespace beatmap_fixtures;

// A trigger as (label of the bar it sits on, source event, label of the event's own bar).
struct PlacedCue {
    QString onBar;
    QString eventId;
    QString sourceBarLabel;
    friend bool operator==(const PlacedCue&, const PlacedCue&) = default;
    // Prints a trigger as event@bar<-source bar.
    friend void PrintTo(const PlacedCue& c, std::ostream* out) {
        *out << c.eventId.toStdString() << "@" << c.onBar.toStdString() << "<-" << c.sourceBarLabel.toStdString();
    }
};

// Collects triggers in play order and, within a bar, in the order the entry lists them.
std::vector<PlacedCue> placedCues(const SongBeatmap& beatmap) {
    std::vector<PlacedCue> result;
    for (const auto& entry : beatmap.entries())
        for (const auto& trigger : entry.audioCueTriggers)
            result.push_back({entry.barLabel, trigger.sourceEventId, trigger.sourceBarLabel});
    return result;
}

// endBar 8, two count-in bars, loop 3..4 played twice with a one-bar ending after pass 1:
// -2, -1, 1, 2, 3, 4, 1.1.1, 3.2, 4.2, 5, 6, 7, 8.
Song thirteenBarSong(std::vector<SongEvent> songEvents, std::vector<SongEvent> endingEvents = {}) {
    Song s = song(8, 2);
    SongLoopAlternativeEnding e = ending("E", 1, 1);
    e.songEvents = std::move(endingEvents);
    s.loops = {loop("L", 3, 4, 1, {e})};
    s.songEvents = std::move(songEvents);
    return s;
}

struct CueCase {
    const char* name;
    Song song;
    std::vector<PlacedCue> cues;
};

TEST(BeatmapBuilderCues, SoundTheirLeadInPlayedBarsBeforeEachPlayedInstance) {
    // silent keeps its event but loses its cue, so the missing cue is the only thing that stops it
    // from sounding.
    SongEvent silent = cuedEvent("silent", 5, 0);
    silent.audioCue.reset();
    // Loop 2..3 plays three times, so a cue one bar before bar 3 lands on bar 2 in every pass, and
    // each source label names that pass's copy of bar 3.
    Song threePasses = song(3);
    threePasses.loops = {loop("L", 2, 3, 2)};
    threePasses.songEvents = {cuedEvent("ev", 3, 1)};
    Song unplayedEnding = song(2);
    // An ending after pass 3 of a loop that only plays twice, so its event never plays.
    SongLoopAlternativeEnding never = ending("N", 3, 1);
    never.songEvents = {cuedEvent("never", 1, 0)};
    unplayedEnding.loops = {loop("L", 1, 1, 1, {never})};

    // Lead-ins count played bars, not notation bars: two bars back from 5 passes 4.2 and reaches
    // 3.2. Three bars back from bar 1 falls before the first count-in bar, and -1 from bar 8 falls
    // after the last bar; both cues are dropped, not moved to the nearest bar. One bar before 3.2
    // is the ending bar 1.1.1, which plays just before it.
    const std::vector<CueCase> cases{
        {"two bars early lands in the loop's second pass", thirteenBarSong({cuedEvent("ev", 5, 2)}),
         {{"3.2", "ev", "5"}}},
        {"a cue may land on the first count-in bar", thirteenBarSong({cuedEvent("ev", 1, 2)}), {{"-2", "ev", "1"}}},
        {"a cue before the first played bar is dropped", thirteenBarSong({cuedEvent("ev", 1, 3)}), {}},
        {"a cue after the last played bar is dropped", thirteenBarSong({cuedEvent("ev", 8, -1)}), {}},
        {"one trigger per pass of a loop bar", threePasses,
         {{"2", "ev", "3"}, {"2.2", "ev", "3.2"}, {"2.3", "ev", "3.3"}}},
        {"an ending's event sounds on the ending bar", thirteenBarSong({}, {cuedEvent("end", 1, 0)}),
         {{"1.1.1", "end", "1.1.1"}}},
        {"one bar early, an ending's cue sits on the loop's last bar of that pass",
         thirteenBarSong({}, {cuedEvent("end", 1, 1)}), {{"4", "end", "1.1.1"}}},
        {"a song bar's cue may land on an ending bar", thirteenBarSong({cuedEvent("ev", 3, 1)}),
         {{"2", "ev", "3"}, {"1.1.1", "ev", "3.2"}}},
        {"an event without a cue gives no trigger", thirteenBarSong({silent}), {}},
        {"an ending that never plays gives no trigger", unplayedEnding, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placedCues(build(c.song)), c.cues);
    }
}

TEST(BeatmapBuilderCues, ABarListsSongEventsFirstThenEndingEventsByTheSongsLoopOrder) {
    // Play order: 1, 2, 3, 1.1.1 (ending of A), 2.2, 3.2, 4, 5, 6, 2.1.1 (ending of B), 5.2, 6.2, 7.
    // Loop B is listed first, so its ending's cue comes before A's on the bar both land on.
    Song s = song(7);
    SongLoopAlternativeEnding endingOfB = ending("EB", 1, 1);
    endingOfB.songEvents = {cuedEvent("fromB", 1, 6)};
    SongLoopAlternativeEnding endingOfA = ending("EA", 1, 1);
    endingOfA.songEvents = {cuedEvent("fromA", 1, 0)};
    s.loops = {loop("B", 5, 6, 1, {endingOfB}), loop("A", 2, 3, 1, {endingOfA})};
    // late reaches back nine played bars from 7 and second three from 4; fromB reaches six back
    // from 2.1.1 and fromA sits on 1.1.1, so all four land on 1.1.1.
    s.songEvents = {cuedEvent("late", 7, 9), cuedEvent("second", 4, 3)};

    const SongBeatmap beatmap = build(s);
    // Song events keep their list order, late before second, even though second's bar comes
    // earlier.
    EXPECT_EQ(placedCues(beatmap), (std::vector<PlacedCue>{{"1.1.1", "late", "7"},
                                                            {"1.1.1", "second", "4"},
                                                            {"1.1.1", "fromB", "2.1.1"},
                                                            {"1.1.1", "fromA", "1.1.1"}}));
    // A trigger carries its event's label and cue, which cuedEvent sets to "Cue" and cue().
    const SongBeatmapAudioCueTrigger& trigger = entryLabelled(beatmap, "1.1.1").audioCueTriggers.front();
    EXPECT_EQ(trigger.label, "Cue");
    EXPECT_EQ(trigger.audioCue, cue());
}

}  // namespace
}  // namespace orvanta
