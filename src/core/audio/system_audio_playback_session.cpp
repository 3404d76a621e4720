/*
 * Wraps the operating system's audio session, obtained through a factory on first use and kept
 * afterwards. Configuring subscribes to the session's interruptions, and each interruption is
 * logged and passed to the registered callback.
 */
#include "core/audio/system_audio_playback_session.h"

#include "core/logging/logger.h"

namespace orvanta {
namespace {
const Logger log(QStringLiteral("SystemAudioPlaybackSession"));
}

SystemAudioPlaybackSession::SystemAudioPlaybackSession(OsSessionFactory obtainOsSession)
    : obtainOsSession_(std::move(obtainOsSession)) {
    // An empty factory falls back to the desktop session.
    if (!obtainOsSession_) obtainOsSession_ = [] { return std::make_shared<DesktopOsAudioSession>(); };
}

SystemAudioPlaybackSession::~SystemAudioPlaybackSession() = default;

OsAudioSession& SystemAudioPlaybackSession::osSession() {
    // Created on the first call and reused by every later one.
    if (!osSession_) osSession_ = obtainOsSession_();
    return *osSession_;
}

QCoro::Task<void> SystemAudioPlaybackSession::configureForPlayback() {
    OsAudioSession& session = osSession();
    co_await session.configureForMusicPlayback();
    // At most one subscription: a second configuration replaces the first.
    interruptionSubscription_.cancel();
    interruptionSubscription_ = session.interruptions().subscribe(
        [this](const OsAudioSessionInterruption& event) { handleInterruption(event); });
}

QCoro::Task<void> SystemAudioPlaybackSession::activate() {
    co_await osSession().setActive(true);
}

QCoro::Task<void> SystemAudioPlaybackSession::deactivate() {
    co_await osSession().setActive(false);
}

void SystemAudioPlaybackSession::setOnInterruption(AudioInterruptionCallback callback) {
    onInterruption_ = std::move(callback);
}

void SystemAudioPlaybackSession::handleInterruption(const OsAudioSessionInterruption& event) {
    if (!onInterruption_) return;
    // Every event is reported as the start of an external interruption, whatever its type; only
    // the type goes to the log.
    const auto reason = AudioInterruptionReason::externalInterruption;
    log.info(QStringLiteral("Audio interruption: began=true, reason=%1 (type=%2)")
                 .arg(enumText(reason), event.type));
    // A copy: the callback may replace itself.
    AudioInterruptionCallback callback = onInterruption_;
    callback(true, reason);
}

}  // namespace orvanta
