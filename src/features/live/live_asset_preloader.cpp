/*
 * Hands cue files and backing audio to the engine before the live screen needs them. Every path
 * handed over is recorded in preloadedPaths_, so a later call for the same path returns at once.
 * Single files go through preloadPath. The setlist window walks the items in order, loads each
 * song from the repository, and admits its backing audio only while a running decoded-size
 * estimate stays within windowBackingBytes. Every failure is caught and logged; callers only see
 * false or nothing.
 */
#include "features/live/live_asset_preloader.h"

#include "core/logging/logger.h"

namespace orvanta {

namespace {
const Logger& log() {
    static const Logger logger(QStringLiteral("LiveScreenController"));
    return logger;
}
}  // namespace

LiveAssetPreloader::LiveAssetPreloader(std::shared_ptr<IAudioEngine> engine,
                                       std::shared_ptr<LinkedAudioPathRepairService> pathRepair,
                                       std::shared_ptr<SongRepository> songs, AudioDurationReader durations)
    : engine_(std::move(engine)), pathRepair_(std::move(pathRepair)), songs_(std::move(songs)), durations_(durations) {}

// The multiplication happens before the division, in 64 bits. Example: a 3-minute file is 180000
// ms × 44100 / 1000 × 2 × 4 = 63,504,000 bytes.
std::int64_t LiveAssetPreloader::decodedBytes(std::chrono::milliseconds duration) {
    // Decoded sources are 44.1 kHz stereo floats.
    return duration.count() * 44100 / 1000 * 2 * static_cast<std::int64_t>(sizeof(float));
}

QCoro::Task<bool> LiveAssetPreloader::preloadPath(QString path, QString failureMessage) {
    // An empty path, a path already handed over, or an engine not initialised yields false without
    // any engine call.
    if (path.isEmpty() || preloadedPaths_.contains(path) || !engine_->isInitialized()) co_return false;
    // The path is recorded before the await, so a second call for it while this preload runs
    // returns at once instead of queuing a duplicate.
    preloadedPaths_.insert(path);
    std::exception_ptr failure;
    try {
        co_await engine_->preloadLinkedAudio(path);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return true;
    // Removing the path after a failure lets a later call try it again.
    preloadedPaths_.remove(path);
    log().warning(failureMessage, failure);
    co_return false;
}

QCoro::Task<void> LiveAssetPreloader::preloadAudioCueFile(AudioCue cue) {
    if (cue.type != AudioCueType::customFile || !cue.customFilePath) co_return;
    const QString failure = QStringLiteral("Failed to preload custom audio cue file.");
    co_await preloadPath(*cue.customFilePath, failure);
}

QCoro::Task<void> LiveAssetPreloader::preloadSongLinkedAudio(Song song) {
    if (!song.linkedAudio || !song.linkedAudio->playInLiveMode) co_return;
    std::optional<LinkedAudioFile> repaired;
    std::exception_ptr failure;
    try {
        repaired.emplace(co_await pathRepair_->repairIfNeeded(*song.linkedAudio));
    } catch (...) {
        failure = std::current_exception();
    }
    // A path-repair failure is logged and ends the preload, and the engine is never asked for the
    // file.
    if (failure) {
        log().warning(QStringLiteral("Failed to preload linked audio for live playback."), failure);
        co_return;
    }
    const QString message = QStringLiteral("Failed to preload linked audio for live playback.");
    co_await preloadPath(repaired->filePath, message);
}

QCoro::Task<void> LiveAssetPreloader::preloadSongEventCueFiles(Song song) {
    for (const auto& event : song.songEvents)
        if (event.audioCue) co_await preloadAudioCueFile(*event.audioCue);
}

QCoro::Task<void> LiveAssetPreloader::preloadSongAssets(Song song, bool withBackingAudio) {
    if (withBackingAudio) co_await preloadSongLinkedAudio(song);
    co_await preloadSongEventCueFiles(song);
}

QCoro::Task<void> LiveAssetPreloader::preloadTransitionCueFiles(std::vector<SetlistTransitionStep> steps) {
    for (const auto& step : steps)
        if (step.audioCue) co_await preloadAudioCueFile(*step.audioCue);
}

QCoro::Task<void> LiveAssetPreloader::preloadSetlistWindow(Setlist setlist) {
    int songsDone = 0;
    std::int64_t backingBytes = 0;
    for (const auto& item : setlist.items) {
        // The check sits at the top of the loop, so once the window is full, later items'
        // transition cues are skipped too.
        if (songsDone >= windowSongCount) break;
        co_await preloadTransitionCueFiles(item.transitionSteps);
        // Steps of a disabled item were already preloaded above, but the item itself does not
        // count toward the window.
        if (!item.playbackEnabled) continue;
        std::exception_ptr failure;
        try {
            const Song song = co_await songs_->loadSong(item.songId);
            bool withBacking = item.playAttachedAudio && song.linkedAudio && song.linkedAudio->playInLiveMode;
            if (withBacking) {
                const auto duration = co_await durations_.readDuration(song.linkedAudio->filePath);
                // A duration that cannot be read is budgeted as ten minutes: 600000 ms gives
                // 211,680,000 bytes.
                const std::int64_t bytes = decodedBytes(duration.value_or(unknownBackingDuration));
                // A song whose backing would exceed the allowance still gets its event cues. The
                // walk goes on, so a later, shorter file can still fit.
                withBacking = backingBytes + bytes <= windowBackingBytes;
                if (withBacking) backingBytes += bytes;
            }
            co_await preloadSongAssets(song, withBacking);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            log().warning(QStringLiteral("Failed to preload setlist song assets."), failure);
            continue;
        }
        // Only songs whose load and preload got through count toward windowSongCount.
        ++songsDone;
    }
}

}  // namespace orvanta
