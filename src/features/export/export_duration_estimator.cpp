/*
 * Estimates an export's length without rendering it. A song export is the duration of its playback
 * beatmap, with the count-in removed when it is not wanted. A setlist export sums, for each
 * playback-enabled item, its transition steps plus its song's beatmap without count-in. Songs and
 * setlists come from the loaders, awaited in order, one song at a time.
 */
#include "features/export/export_duration_estimator.h"

#include "core/timing/beat_duration.h"
#include "core/timing/setlist_transition_step_runner.h"
#include "core/timing/song_playback_beatmap.h"
#include "core/timing/song_playback_timeline_mapper.h"
#include "core/timing/tempo_map_evaluator.h"

namespace orvanta {

using std::chrono::microseconds;

namespace {

// Only count-in bars and pause timers add time; any other resolved action adds nothing. If a beat
// lasts 500 ms and the first bar has 4 beats, two count-in bars add 2 × 2 s = 4 s.
microseconds transitionDuration(const SetlistItem& item, const Song& song) {
    const SetlistTransitionStepRunner steps;
    microseconds total{0};
    for (const auto& step : item.transitionSteps) {
        const SetlistTransitionAction action = steps.resolveAction(step);
        if (const auto* countIn = std::get_if<CountInBarsAction>(&action)) {
            total += ExportDurationEstimator::barDurationForSongStart(song) * countIn->bars;
        } else if (const auto* pause = std::get_if<PauseTimerAction>(&action)) {
            total += pause->duration;
        }
    }
    return total;
}

}  // namespace

microseconds ExportDurationEstimator::barDurationForSongStart(const Song& song) {
    // The length of bar 1 is one beat there times beats per bar; later tempo changes do not affect
    // it.
    const TempoMapState state = TempoMapEvaluator().resolveAtBar(song, 1);
    return beatDuration(state.bpm, state.beatUnit) * state.beatsPerBar;
}

QCoro::Task<microseconds> ExportDurationEstimator::estimate(ExportSource source, bool includeCountIn,
                                                             SongExportSourceLoader& songs,
                                                             SetlistExportSourceLoader& setlists) {
    const SongPlaybackBeatmapBuilder builder;
    const SongPlaybackTimelineMapper mapper;
    if (const auto* song = std::get_if<SongExportSource>(&source)) {
        auto loading = songs.loadSong(song->songId);
        Song loaded = co_await std::move(loading);
        // countInBars 0 drops the count-in from the beatmap built below.
        if (!includeCountIn) loaded = loaded.copyWith({.countInBars = 0});
        const microseconds duration = mapper.calculateBeatmapDuration(builder.build(loaded));
        co_return duration;
    }
    auto loadingSetlist = setlists.loadSetlist(std::get<SetlistExportSource>(source).setlistId);
    const Setlist setlist = co_await std::move(loadingSetlist);
    microseconds total{0};
    for (const auto& item : setlist.items) {
        // A skipped item adds neither its transition nor its song.
        if (!item.playbackEnabled) continue;
        auto loading = songs.loadSong(item.songId);
        const Song song = co_await std::move(loading);
        total += transitionDuration(item, song);
        // Each song's own count-in is left out; in a setlist only count-ins from transition steps
        // are counted.
        const SongBeatmap beatmap = builder.build(song.copyWith({.countInBars = 0}));
        // The elapsed time at the playback bar one past the beatmap's size is taken as the song's
        // full length.
        total += mapper.calculateBeatmapElapsedAtPlaybackBar(beatmap, static_cast<long long>(beatmap.size()) + 1);
    }
    co_return total;
}

}  // namespace orvanta
