#pragma once

#include "core/decoding/audio_duration_reader.h"
#include "core/audio/i_audio_engine.h"
#include "core/domain/audio_cue.h"
#include "core/domain/setlist.h"
#include "core/domain/song.h"
#include "core/files/linked_audio_path_repair_service.h"
#include "core/repositories/song_repository.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>

namespace orvanta {

// Hands the custom cue files and backing audio of what the live screen may play to the audio engine
// ahead of time, so that a cue or a song does not wait for decoding. Each path goes over once; a path
// whose preload failed is taken out and tried again next time. Preloading never starts the engine: it
// runs only while the engine is initialised (after a shut-down it would bring the engine back).
// Failures are logged at WARNING and never reach the caller.
class LiveAssetPreloader {
public:
    // A setlist's window: its first songs, and backing audio within a decoded-memory allowance that
    // stays below the engine's own budget, so no preloaded file is evicted before it plays.
    static constexpr int windowSongCount = 15;
    static constexpr std::int64_t windowBackingBytes = 1024LL * 1024 * 1024;
    static constexpr std::chrono::minutes unknownBackingDuration{10};

    LiveAssetPreloader(std::shared_ptr<IAudioEngine> engine, std::shared_ptr<LinkedAudioPathRepairService> pathRepair,
                       std::shared_ptr<SongRepository> songs, AudioDurationReader durations = {});

    QCoro::Task<void> preloadAudioCueFile(AudioCue cue);
    QCoro::Task<void> preloadSongLinkedAudio(Song song);
    QCoro::Task<void> preloadSongEventCueFiles(Song song);
    // The backing audio first (when asked), then the event cue files.
    QCoro::Task<void> preloadSongAssets(Song song, bool withBackingAudio);
    QCoro::Task<void> preloadTransitionCueFiles(std::vector<SetlistTransitionStep> steps);
    // Walks the items while fewer than windowSongCount songs are done: every item's step cue files,
    // then a playable item's song with its assets; a song that fails to load does not count.
    QCoro::Task<void> preloadSetlistWindow(Setlist setlist);

    const QSet<QString>& preloadedPaths() const { return preloadedPaths_; }

private:
    QCoro::Task<bool> preloadPath(QString path, QString failureMessage);
    static std::int64_t decodedBytes(std::chrono::milliseconds duration);

    std::shared_ptr<IAudioEngine> engine_;
    std::shared_ptr<LinkedAudioPathRepairService> pathRepair_;
    std::shared_ptr<SongRepository> songs_;
    AudioDurationReader durations_;
    QSet<QString> preloadedPaths_;
};

}  // namespace orvanta
