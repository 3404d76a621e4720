/*
 * Runs the audio start-up once as a background coroutine and publishes the outcome as a status
 * object. start launches run, which awaits the engine's initialize and then each settings load;
 * finish then records Ready or Failed and emits statusChanged. whenDone lets other coroutines wait
 * on that signal.
 */
#include "app/audio_init.h"

#include "app/registry/registry.h"
#include "app/state/audio_entries.h"
#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

namespace orvanta {

namespace {
const Logger log(QStringLiteral("AudioInit"));
}

AudioInit::AudioInit(std::shared_ptr<IAudioEngine> engine, std::vector<Step> settingsLoads, QObject* parent)
    : QObject(parent), engine_(std::move(engine)), settingsLoads_(std::move(settingsLoads)) {}

void AudioInit::start() {
    if (started_) return;
    started_ = true;
    spawnGuarded(run());
}

QCoro::Task<void> AudioInit::run() {
    // The coroutine can outlive the object: the QPointer shows whether it was deleted, and the
    // engine and steps are copied so they stay valid either way.
    QPointer<AudioInit> self(this);
    auto engine = engine_;
    const auto steps = settingsLoads_;
    std::exception_ptr failure;
    try {
        co_await engine->initialize();
        for (const auto& step : steps) {
            // Checked before each load, so destroying the object partway through skips the loads
            // still to come.
            if (!self) co_return;
            co_await step();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Logged before the liveness check, so a failure is recorded even when no object is left to
    // report it.
    if (failure) log.severe(QStringLiteral("Audio engine initialization failed."), failure);
    if (!self) co_return;
    if (failure) {
        finish(Status::Failed, orvanta::errorText(failure));
    } else {
        finish(Status::Ready, {});
    }
}

void AudioInit::finish(Status status, QString errorText) {
    status_ = status;
    errorText_ = std::move(errorText);
    emit statusChanged();
}

QCoro::Task<void> AudioInit::whenDone() {
    QPointer<AudioInit> self(this);
    while (self && self->loading()) co_await qCoro(self.data(), &AudioInit::statusChanged);
}

const Provider<AudioInit> audioInitProvider{QStringLiteral("audioInitProvider"), [](Registry& registry) {
                                                auto init = std::make_shared<AudioInit>(registry.get(audioEngineProvider),
                                                                                        audioSettingsLoads(registry));
                                                init->start();
                                                return init;
                                            }};

}  // namespace orvanta
