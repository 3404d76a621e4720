/*
 * Checks that SongPlaybackTimelineMapper turns a beatmap into time: the elapsed time at a played
 * bar sums the durations of the whole bars before it, clamped to the beatmap's range, and the
 * total duration sums every bar. Each bar lasts its beat length, rounded to whole microseconds
 * first, times its beats per bar.
 */
#include "core/timing/song_playback_timeline_mapper.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace std::chrono;

namespace {

// Builds one entry per (bpm, beats, unit) triple, numbering bars from 1 and using that number as
// the label.
SongBeatmap beatmapOf(const std::vector<std::tuple<int, int, int>>& bars) {
    std::vector<SongBeatmapEntry> entries;
    for (const auto& [bpm, beats, unit] : bars) {
        SongBeatmapEntry entry;
        entry.playbackBarIndex = static_cast<int>(entries.size()) + 1;
        entry.barLabel = QString::number(entry.playbackBarIndex);
        entry.bpm = bpm;
        entry.beatsPerBar = beats;
        entry.beatUnit = unit;
        entries.push_back(entry);
    }
    return SongBeatmap(entries);
}

}  // namespace

TEST(SongPlaybackTimelineMapper, SumsWholeBarsBeforeThePlayedBar) {
    const SongPlaybackTimelineMapper mapper;
    const auto beatmap = beatmapOf({{120, 4, 4}, {120, 4, 4}, {120, 4, 4}, {120, 4, 4}});
    struct Case { long long bar; long long micros; };
    // At 120 BPM in 4/4 each bar is 2 s: bar 3 has two bars before it, 4 s; bar 5 and beyond take
    // all four, 8 s; bars 1 and below take none.
    for (auto c : std::vector<Case>{{-3, 0}, {1, 0}, {3, 4'000'000}, {5, 8'000'000}, {10, 8'000'000}}) {
        SCOPED_TRACE(c.bar);
        EXPECT_EQ(mapper.calculateBeatmapElapsedAtPlaybackBar(beatmap, c.bar).count(), c.micros);
    }
    EXPECT_EQ(mapper.calculateBeatmapDuration(beatmap), 8s);
    EXPECT_EQ(mapper.calculateBeatmapDuration(SongBeatmap(std::vector<SongBeatmapEntry>{})), 0us);
}

TEST(SongPlaybackTimelineMapper, RoundsEachBeatBeforeMultiplying) {
    // 130 BPM in eighths: 230,769 µs a beat, so a 7/8 bar is 1,615,383 µs, not 1,615,384.
    EXPECT_EQ(SongPlaybackTimelineMapper().calculateBeatmapDuration(beatmapOf({{130, 7, 8}})).count(), 1'615'383);
}
