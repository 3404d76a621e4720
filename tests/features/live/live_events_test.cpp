/*
 * Checks how live events are picked for display. The song index finds, for a playback bar, the
 * current and the next bars that hold events, including the loop passes of a built song. The
 * metronome resolver announces the next interval tempo, held between 20 and 320 BPM. `rows` turns
 * each event list into "label description" lines, with an empty label for events that have no bar.
 */
#include "core/timing/song_playback_beatmap.h"
#include "features/live/live_metronome_event_resolver.h"
#include "features/live/song_playback_event_index.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

QStringList rows(const LiveEventList& events) {
    QStringList out;
    // Events without a bar label start with a space, as the resolver rows show.
    for (const auto& event : events.items()) out << barLabelOf(event).value_or("") + " " + describe(event);
    return out;
}

SongBeatmapEntry bar(int playbackBar, std::vector<SongBeatmapEvent> events = {}) {
    SongBeatmapEntry entry;
    entry.playbackBarIndex = playbackBar;
    // The label is the bar number unless a test sets another one, such as "3.2" below.
    entry.barLabel = QString::number(playbackBar);
    entry.notationBarIndex = playbackBar;
    entry.events = std::move(events);
    return entry;
}

SongBeatmapEvent tempoEvent(int bpm, int beats, int unit) {
    return {.id = "t", .kind = SongBeatmapEventKind::tempoChange, .bpm = bpm, .beatsPerBar = beats, .beatUnit = unit};
}
SongBeatmapEvent markerEvent(const QString& text) {
    return {.id = "m", .kind = SongBeatmapEventKind::songMarker, .label = text};
}
SongBeatmapEvent loopEvent(SongBeatmapEventKind kind, int pass, int count) {
    return {.id = "l", .kind = kind, .loopIteration = pass, .loopTotalIterations = count};
}

}  // namespace

TEST(SongPlaybackEventIndex, CurrentIsTheNearestBarWithEventsAtOrBeforeNextTheFirstAfter) {
    std::vector<SongBeatmapEntry> entries;
    for (int b = 1; b <= 12; ++b) entries.push_back(bar(b));
    entries[4].events = {tempoEvent(140, 3, 4)};
    entries[8].events = {markerEvent("Chorus")};
    const SongPlaybackEventIndex index{SongBeatmap(std::move(entries))};
    struct Case {
        int bar;
        QStringList current, next;
    };
    const QStringList tempo{"5 Tempo → 140 BPM (3/4)"};
    const QStringList marker{"9 Chorus"};
    // Bars 1 to 4 have no current event and look ahead to the tempo in bar 5. Bars 5 to 8 keep the
    // tempo as current, with the marker next. From bar 9 on, the marker stays current with nothing
    // after it.
    for (const auto& c : std::vector<Case>{{1, {}, tempo},
                                           {4, {}, tempo},
                                           {5, tempo, marker},
                                           {8, tempo, marker},
                                           {9, marker, {}},
                                           {12, marker, {}},
                                           {0, {}, tempo},       // clamped to bar 1
                                           {40, marker, {}}}) {  // past the end
        SCOPED_TRACE(c.bar);
        const LiveEventPair pair = index.resolve(c.bar);
        EXPECT_EQ(rows(pair.current), c.current);
        EXPECT_EQ(rows(pair.next), c.next);
    }
}

TEST(SongPlaybackEventIndex, ABarWithALoopEndAndStartShowsBothInOrderWithItsLabel) {
    SongBeatmapEntry entry = bar(3, {loopEvent(SongBeatmapEventKind::loopEnd, 1, 2),
                                     loopEvent(SongBeatmapEventKind::loopStart, 2, 2)});
    entry.barLabel = "3.2";
    const SongPlaybackEventIndex index{SongBeatmap({bar(1), bar(2), entry})};
    // Both events of one bar come in their stored order under that bar's label, as current at bar
    // 3 and as next from bar 2.
    EXPECT_EQ(rows(index.resolve(3).current), (QStringList{"3.2 Loop end (1/2)", "3.2 Loop start (2/2)"}));
    EXPECT_EQ(rows(index.resolve(2).next), (QStringList{"3.2 Loop end (1/2)", "3.2 Loop start (2/2)"}));
}

TEST(SongPlaybackEventIndex, EventsOfABuiltSongCarryItsTempoAndLoopPasses) {
    Song song{.id = "s", .startBpm = 100, .beatsPerBar = 4, .beatUnit = 4, .endBar = 4};
    song.tempoChanges = {{.id = "t", .barIndex = 3, .bpm = 90, .beatsPerBar = 6, .beatUnit = 8}};
    // repeatCount 1 plays bars 1 and 2 twice, shown as passes 1/2 and 2/2.
    song.loops = {{.id = "l", .startBar = 1, .endBar = 2, .repeatCount = 1}};
    const SongPlaybackEventIndex index{SongPlaybackBeatmapBuilder().build(song)};
    EXPECT_EQ(rows(index.resolve(1).current), QStringList{"1 Loop start (1/2)"});
    // The loop fills playback bars 1 to 4, so notation bar 3 and its tempo change come at playback
    // bar 5, still labelled 3.
    EXPECT_EQ(rows(index.resolve(5).current), QStringList{"3 Tempo → 90 BPM (6/8)"});
}

TEST(LiveMetronomeEventResolver, AnnouncesTheNextStepsTempoWithinTheLimits) {
    const LiveMetronomeEventResolver resolver;
    const IntervalSettings stepOf5{.interval = std::chrono::seconds(10), .bpmStepEnabled = true, .bpmStep = 5};
    struct Case {
        int bpm;
        std::optional<IntervalSettings> settings;
        QStringList next;
    };
    IntervalSettings off = stepOf5;
    off.bpmStepEnabled = false;
    IntervalSettings huge = stepOf5;
    // The largest and the most negative int steps check that the announced tempo still lands on
    // 320 and on 20.
    huge.bpmStep = 2'147'483'647;
    IntervalSettings down = stepOf5;
    down.bpmStep = -2'147'483'647;
    // 118 plus 5 gives 123; 318 plus 5 is held at 320; 300 plus the largest step is held at 320;
    // 40 minus the huge step is held at 20. With stepping off or no settings, nothing comes next.
    for (const auto& c : std::vector<Case>{{118, stepOf5, {" Interval → 123 BPM"}},
                                           {318, stepOf5, {" Interval → 320 BPM"}},
                                           {300, huge, {" Interval → 320 BPM"}},
                                           {40, down, {" Interval → 20 BPM"}},
                                           {118, off, {}},
                                           {118, std::nullopt, {}}}) {
        SCOPED_TRACE(c.bpm);
        const LiveEventPair pair = resolver.resolve(c.bpm, c.settings);
        // The resolver leaves the current list empty and fills only the next one.
        EXPECT_TRUE(pair.current.isEmpty());
        EXPECT_EQ(rows(pair.next), c.next);
    }
}
