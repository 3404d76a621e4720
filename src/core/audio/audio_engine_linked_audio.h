#pragma once

#include "core/audio/i_audio_engine.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

namespace orvanta {

// The audio engine's file sources: users' audio files for custom cues and backing audio. The engine
// calls these only while its output runs (it answers the not-running cases itself), calls stopAll()
// from its stop and forget() when it is disposed, so that no file source, pending load or prepared
// playback outlives an engine life.
class AudioEngineLinkedAudio {
public:
    virtual ~AudioEngineLinkedAudio() = default;
    virtual QCoro::Task<void> preload(QString path) = 0;
    virtual QCoro::Task<void> play(QString path, std::chrono::microseconds offset, double volume,
                                   std::optional<AudioClockTime> startAt) = 0;
    virtual QCoro::Task<PreparedLinkedAudioHandle> prepare(QString path, std::chrono::microseconds offset,
                                                           double volume) = 0;
    virtual QCoro::Task<void> playPrepared(PreparedLinkedAudioHandle handle, std::optional<AudioClockTime> startAt) = 0;
    virtual QCoro::Task<void> release(PreparedLinkedAudioHandle handle) = 0;
    // Stops the voice the handle's playPrepared started, at `at` on the output clock (absent: now);
    // nothing when it was not started or has ended. A later prepare of the same file is not touched.
    virtual void stopStarted(PreparedLinkedAudioHandle handle, std::optional<AudioClockTime> at) = 0;
    // Stops every voice of every file source and forgets every prepared playback.
    virtual QCoro::Task<void> stopAll() = 0;
    virtual void forget() = 0;
};

}  // namespace orvanta
