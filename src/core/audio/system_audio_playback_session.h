#pragma once

#include "core/async/subscription.h"
#include "core/audio/audio_playback_session.h"
#include "core/audio/os_audio_session.h"

#include <functional>
#include <memory>

namespace orvanta {

// The playback session over the operating system's audio session, which it obtains on first use and
// keeps. Configuring subscribes to interruptions (replacing an earlier subscription); each event is
// logged and reported to the callback as the beginning of an external interruption.
class SystemAudioPlaybackSession final : public AudioPlaybackSession {
public:
    using OsSessionFactory = std::function<std::shared_ptr<OsAudioSession>()>;

    // Without a factory the session is the desktop's.
    explicit SystemAudioPlaybackSession(OsSessionFactory obtainOsSession = {});
    ~SystemAudioPlaybackSession() override;

    QCoro::Task<void> configureForPlayback() override;
    QCoro::Task<void> activate() override;
    QCoro::Task<void> deactivate() override;

    void setOnInterruption(AudioInterruptionCallback callback) override;
    bool hasOnInterruption() const override { return static_cast<bool>(onInterruption_); }

private:
    OsAudioSession& osSession();
    void handleInterruption(const OsAudioSessionInterruption& event);

    OsSessionFactory obtainOsSession_;
    std::shared_ptr<OsAudioSession> osSession_;
    Subscription interruptionSubscription_;
    AudioInterruptionCallback onInterruption_;
};

}  // namespace orvanta
