/*
 * Builds live playback plans from the song repository. A song plan is the stored song and beatmap
 * as loaded. A setlist plan lists, for each playable item in order, one segment per transition
 * step and then a song segment whose beatmap drops the song's own count-in. Errors from any read
 * or step are held back, and the first one is rethrown after every read has been awaited.
 */
#include "features/live/live_playback_plan_loader.h"

#include "core/errors/orvanta_error.h"
#include "features/live/count_in_beatmap.h"

#include <exception>
#include <optional>

namespace orvanta {

QCoro::Task<SongPlaybackPlan> LivePlaybackPlanLoader::loadSong(QString songId) {
    Song song = co_await songs_->loadSong(songId);
    SongBeatmap beatmap = co_await songs_->loadSongBeatmap(songId);
    // A single-song start always plays the song's backing audio.
    SongPlaybackPlan plan{std::move(song), std::move(beatmap), true};
    co_return plan;
}

namespace {

void appendStepSegments(std::vector<SetlistPlaybackSegment>& segments, const SetlistItem& item, int number,
                        const SongBeatmap& beatmap) {
    for (const auto& step : item.transitionSteps) {
        switch (step.type) {
            case SetlistTransitionStepType::countInBars:
                segments.emplace_back(
                    SetlistCountInSegment{item.songTitle, number, buildCountInBeatmap(step.value, beatmap)});
                break;
            case SetlistTransitionStepType::pauseTimer:
                // For a pause step the same value is read as seconds.
                segments.emplace_back(SetlistWaitSegment{item.songTitle, number, step.value});
                break;
            case SetlistTransitionStepType::manual:
                segments.emplace_back(SetlistManualSegment{item.songTitle, number});
                break;
            case SetlistTransitionStepType::audio:
                // An audio step without a cue fails the load instead of producing a segment that
                // cannot play.
                if (!step.audioCue) throw StateError(QStringLiteral("Audio transition step requires an audio cue."));
                segments.emplace_back(SetlistAudioCueSegment{item.songTitle, number, *step.audioCue});
                break;
        }
    }
}

}  // namespace

QCoro::Task<SetlistPlaybackPlan> LivePlaybackPlanLoader::loadSetlist(Setlist setlist) {
    // The pointers stay valid because the coroutine holds the setlist by value and never changes
    // its items.
    std::vector<const SetlistItem*> playable;
    for (const auto& item : setlist.items)
        if (item.playbackEnabled) playable.push_back(&item);

    // The database worker runs the reads in the order they were queued, so queueing them all first
    // keeps it busy while the earlier results are taken.
    std::vector<QCoro::Task<Song>> songReads;
    std::vector<QCoro::Task<SongBeatmap>> beatmapReads;
    songReads.reserve(playable.size());
    beatmapReads.reserve(playable.size());
    for (const SetlistItem* item : playable) {
        songReads.push_back(songs_->loadSong(item->songId));
        beatmapReads.push_back(songs_->loadSongBeatmap(item->songId));
    }

    std::vector<SetlistPlaybackSegment> segments;
    std::exception_ptr firstError;
    // Every read is taken, also after a failure, so none is left running unobserved.
    for (std::size_t i = 0; i < playable.size(); ++i) {
        std::optional<Song> song;
        std::optional<SongBeatmap> beatmap;
        try {
            song.emplace(co_await std::move(songReads[i]));
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
        try {
            beatmap.emplace(co_await std::move(beatmapReads[i]));
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
        // After the first error no more segments are built, but the later reads are still awaited.
        if (firstError) continue;
        try {
            // songNumber counts playable items only. With items [enabled, disabled, enabled], the
            // third item gets number 2.
            const int number = static_cast<int>(i) + 1;
            appendStepSegments(segments, *playable[i], number, *beatmap);
            // The song segment drops the stored count-in bars, so before a setlist song only the
            // item's transition steps count in.
            segments.emplace_back(SetlistSongSegment{std::move(*song), playable[i]->songTitle, number,
                                                     beatmap->withoutCountIn(), playable[i]->playAttachedAudio});
        } catch (...) {
            firstError = std::current_exception();
        }
    }
    // The first held error is rethrown, and the partial segment list is discarded.
    if (firstError) std::rethrow_exception(firstError);
    SetlistPlaybackPlan plan{std::make_shared<const std::vector<SetlistPlaybackSegment>>(std::move(segments)),
                             static_cast<int>(playable.size())};
    co_return plan;
}

}  // namespace orvanta
