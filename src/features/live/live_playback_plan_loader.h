#pragma once

#include "core/domain/setlist.h"
#include "core/repositories/song_repository.h"
#include "features/live/live_playback_plan.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace orvanta {

// Turns what the live screen is to play into a plan, from the stored songs and beatmaps.
class LivePlaybackPlanLoader {
public:
    explicit LivePlaybackPlanLoader(std::shared_ptr<SongRepository> songs) : songs_(std::move(songs)) {}

    // The stored song and beatmap, with backing audio. StateError "Song not found: <id>" or
    // "Beatmap not found for song: <id>".
    QCoro::Task<SongPlaybackPlan> loadSong(QString songId);

    // Every playable item's steps, then its song without its own count-in. The reads of all items are
    // queued at once and taken in order; the first failing one fails the load (a missing song or
    // beatmap, "Audio transition step requires an audio cue.", a count-in step below one bar).
    QCoro::Task<SetlistPlaybackPlan> loadSetlist(Setlist setlist);

private:
    std::shared_ptr<SongRepository> songs_;
};

}  // namespace orvanta
