#pragma once

#include "core/audio/audio_playback_session.h"
#include "core/audio/foreground_playback_service.h"
#include "core/audio/i_audio_engine.h"

#include <QMetaObject>

#include <functional>
#include <memory>

namespace orvanta {

// Ties the audio engine to what happens outside: an interruption of the audio session stops all
// audio and the foreground service, then reports an external stop (never resuming by itself); the
// end of the application (Qt's aboutToQuit) and the observer's own destruction stop the foreground
// service and dispose the engine. Neither waits: the work runs as guarded background tasks.
class AudioLifecycleObserver {
public:
    AudioLifecycleObserver(std::shared_ptr<IAudioEngine> engine, std::shared_ptr<AudioPlaybackSession> session,
                           std::shared_ptr<ForegroundPlaybackService> foreground, std::function<void()> onExternalStop);
    ~AudioLifecycleObserver();
    AudioLifecycleObserver(const AudioLifecycleObserver&) = delete;
    AudioLifecycleObserver& operator=(const AudioLifecycleObserver&) = delete;

    // Moves the interruption handler to another session (the old one no longer reaches us).
    void setSession(std::shared_ptr<AudioPlaybackSession> session);
    // Installs the handler again when the session has lost it: disposing the engine clears it, and
    // switching the output to the system default restarts the engine.
    void ensureInterruptionHandler();

    // The session's callback, as the session calls it.
    void handleInterruption(bool began, AudioInterruptionReason reason);
    // The application has ended: dispose without waiting.
    void handleDetached();

private:
    struct Shared {
        std::shared_ptr<IAudioEngine> engine;
        std::shared_ptr<ForegroundPlaybackService> foreground;
        std::function<void()> onExternalStop;
    };
    static QCoro::Task<void> safeStop(std::shared_ptr<Shared> shared);
    static QCoro::Task<void> safeDispose(std::shared_ptr<Shared> shared);
    void installHandler();

    std::shared_ptr<Shared> shared_;
    std::shared_ptr<AudioPlaybackSession> session_;
    // Cleared when we go, so a late report never reaches a dead observer.
    std::shared_ptr<AudioLifecycleObserver*> self_;
    QMetaObject::Connection aboutToQuit_;
};

}  // namespace orvanta
