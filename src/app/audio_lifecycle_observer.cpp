/*
 * Connects the audio engine to interruptions of the playback session and to the end of the
 * application, through background tasks that may outlive the observer. The engine, the foreground
 * service and the stop callback live in a shared bundle that each task holds by value, so a stop
 * or dispose started just before destruction still has them. Callbacks from the session and from
 * aboutToQuit reach the observer only through a weak pointer to a box holding its address, which
 * the destructor clears.
 */
#include "app/audio_lifecycle_observer.h"

#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "core/logging/stack_trace.h"

#include <QCoreApplication>

namespace orvanta {

namespace {

const Logger log(QStringLiteral("AudioLifecycleObserver"));

void warnWithTrace(const QString& message, std::exception_ptr error) {
    log.log(LogLevel::Warning, message, errorText(error), StackTrace::capture(2));
}

}  // namespace

AudioLifecycleObserver::AudioLifecycleObserver(std::shared_ptr<IAudioEngine> engine,
                                               std::shared_ptr<AudioPlaybackSession> session,
                                               std::shared_ptr<ForegroundPlaybackService> foreground,
                                               std::function<void()> onExternalStop)
    : shared_(std::make_shared<Shared>(Shared{std::move(engine), std::move(foreground), std::move(onExternalStop)})),
      session_(std::move(session)),
      self_(std::make_shared<AudioLifecycleObserver*>(this)) {
    // With no application instance, no quit hook is installed, and only destruction disposes the
    // engine.
    if (auto* app = QCoreApplication::instance()) {
        aboutToQuit_ = QObject::connect(app, &QCoreApplication::aboutToQuit, app, [weak = std::weak_ptr(self_)] {
            if (auto self = weak.lock(); self && *self) (*self)->handleDetached();
        });
    }
    installHandler();
}

AudioLifecycleObserver::~AudioLifecycleObserver() {
    // Teardown order: cut the quit hook and clear the box so pending callbacks find nothing,
    // detach from the session, then start the dispose on the shared bundle.
    QObject::disconnect(aboutToQuit_);
    *self_ = nullptr;
    if (session_) session_->setOnInterruption({});
    spawnGuarded(safeDispose(shared_));
}

void AudioLifecycleObserver::setSession(std::shared_ptr<AudioPlaybackSession> session) {
    // Setting the same session again does nothing; otherwise the old session loses its handler
    // before the new one gets it.
    if (session == session_) return;
    if (session_) session_->setOnInterruption({});
    session_ = std::move(session);
    installHandler();
}

void AudioLifecycleObserver::ensureInterruptionHandler() {
    if (session_ && !session_->hasOnInterruption()) installHandler();
}

void AudioLifecycleObserver::installHandler() {
    if (!session_) return;
    session_->setOnInterruption([weak = std::weak_ptr(self_)](bool began, AudioInterruptionReason reason) {
        if (auto self = weak.lock(); self && *self) (*self)->handleInterruption(began, reason);
    });
}

void AudioLifecycleObserver::handleInterruption(bool began, AudioInterruptionReason reason) {
    if (!began) {
        log.info(QStringLiteral("Audio interruption ended (reason=%1). Not auto-resuming — user must restart manually.")
                     .arg(enumText(reason)));
        return;
    }
    log.info(QStringLiteral("Audio interruption began (reason=%1) — stopping playback.").arg(enumText(reason)));
    spawnGuarded(safeStop(shared_));
}

void AudioLifecycleObserver::handleDetached() {
    log.info(QStringLiteral("Desktop app detached — disposing audio engine."));
    spawnGuarded(safeDispose(shared_));
}

QCoro::Task<void> AudioLifecycleObserver::safeStop(std::shared_ptr<Shared> shared) {
    try {
        // The engine stops first, then the foreground service, then the external stop is reported;
        // a throw at any point skips the rest and is logged as a warning instead of escaping.
        co_await shared->engine->stop();
        co_await shared->foreground->stop();
        if (shared->onExternalStop) shared->onExternalStop();
    } catch (...) {
        warnWithTrace(QStringLiteral("Failed to stop audio engine."), std::current_exception());
    }
}

QCoro::Task<void> AudioLifecycleObserver::safeDispose(std::shared_ptr<Shared> shared) {
    log.info(QStringLiteral("App shutting down — disposing audio engine."));
    try {
        // Here the foreground service stops before the engine is disposed, which is the reverse of
        // the stop order.
        co_await shared->foreground->stop();
        co_await shared->engine->dispose();
    } catch (...) {
        warnWithTrace(QStringLiteral("Failed to dispose audio engine."), std::current_exception());
    }
}

}  // namespace orvanta
