/*
 * Runs the shutdown sequence and owns the process exit. Each request increments a running count
 * and spawns runAndExit, which awaits the sequence and counts the request as answered. The last
 * one to finish exits with 0. A watchdog timer scheduled on the first request exits with 1 if the
 * sequence stalls. All of that lives in a shared State, so the watchdog, which holds only a weak
 * reference, and the running coroutines see the same exited flag, and exit is called at most once.
 */
#include "app/shutdown_coordinator.h"

#include "app/registry/registry.h"
#include "app/state/audio_entries.h"
#include "app/state/library_entries.h"
#include "app/state/shutdown_flushes.h"
#include "app/state/ui_scheduler_entry.h"
#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>

#include <cstdio>
#include <cstdlib>

namespace orvanta {

namespace {
const Logger log(QStringLiteral("DesktopMain"));
}

ShutdownCoordinator::ShutdownCoordinator(Registry& registry, std::shared_ptr<UiScheduler> scheduler, Exit exit,
                                         std::chrono::milliseconds timeout)
    : registry_(registry), scheduler_(std::move(scheduler)), timeout_(timeout), state_(std::make_shared<State>()) {
    // The exit function lives in State so the watchdog and runAndExit can call it without the
    // coordinator.
    state_->exit = std::move(exit);
}

ShutdownCoordinator::~ShutdownCoordinator() {
    // Stops the watchdog firing after the coordinator is gone.
    if (state_->watchdog) state_->watchdog->cancel();
}

QCoro::Task<void> ShutdownCoordinator::handle(QString method) {
    // Any other method returns at once without doing anything.
    if (method != QStringLiteral("shutdown")) co_return;
    co_await shutdownSequence();
}

void ShutdownCoordinator::requestShutdownAndExit() {
    // Scheduled only on the first request, so the timeout counts from it and later requests do not
    // restart it.
    if (!state_->watchdog) {
        state_->watchdog = scheduler_->schedule(timeout_, [state = std::weak_ptr(state_)] {
            auto locked = state.lock();
            // Nothing happens if State is already freed or an exit has already happened.
            if (!locked || locked->exited) return;
            locked->exited = true;
            log.severe(QStringLiteral("Shutdown did not complete in 10 s."));
            locked->exit(1);
        });
    }
    // With two requests, running goes to 2; the first to finish brings it to 1 and returns, and
    // the second brings it to 0 and exits with 0.
    ++state_->running;
    spawnGuarded(runAndExit(this, state_));
}

QCoro::Task<void> ShutdownCoordinator::runAndExit(ShutdownCoordinator* self, std::shared_ptr<State> state) {
    try {
        co_await self->handle(QStringLiteral("shutdown"));
    } catch (...) {
        // A failed sequence is logged and still counts as answered, so it does not hold up the
        // exit.
        logUnhandledAsyncError(std::current_exception());
    }
    ++state->answered;
    // The exited flag stops a second exit after the watchdog has already exited with 1.
    if (--state->running > 0 || state->exited) co_return;
    state->exited = true;
    state->watchdog->cancel();
    state->exit(0);
}

QCoro::Task<void> ShutdownCoordinator::shutdownSequence() {
    log.info(QStringLiteral("Received shutdown signal — disposing resources."));
    try {
        // get, unlike ifBuilt below, builds the engine if nothing has read it yet.
        auto engine = registry_.get(audioEngineProvider);
        co_await engine->dispose();
    } catch (...) {
        log.fine(QStringLiteral("Audio engine dispose during shutdown: %1").arg(errorText(std::current_exception())));
    }
    // Each flush fails on its own; the next one still runs.
    for (const auto& entry : registry_.read(shutdownFlushesProvider).entries()) {
        try {
            co_await entry.flush();
        } catch (...) {
            log.warning(QStringLiteral("Failed to flush %1 during shutdown.").arg(entry.name), std::current_exception());
        }
    }
    // Only what is in use: a shut-down never opens the database just to close it.
    if (auto store = registry_.ifBuilt(preferencesStoreProvider)) {
        try {
            co_await store->save();
        } catch (...) {
            log.warning(QStringLiteral("Failed to save preferences during shutdown."), std::current_exception());
        }
    }
    if (auto database = registry_.ifBuilt(appDatabaseProvider)) {
        try {
            co_await database->close();
        } catch (...) {
            log.warning(QStringLiteral("Failed to close the database during shutdown."), std::current_exception());
        }
    }
    log.info(QStringLiteral("Shutdown complete."));
}

void ShutdownCoordinator::exitProcess(int code) {
    if (code == 0) {
        // Leaves the event loop so the normal return path runs.
        QCoreApplication::exit(0);
        return;
    }
    // std::_Exit skips stream flushing and atexit handlers, so buffered output is written first.
    std::fflush(nullptr);
    std::_Exit(code);
}

const Provider<ShutdownCoordinator> shutdownCoordinatorProvider{
    QStringLiteral("shutdownCoordinatorProvider"), [](Registry& registry) {
        // Production wiring: the real process exit and the default 10 s timeout.
        return std::make_shared<ShutdownCoordinator>(registry, registry.get(uiSchedulerProvider),
                                                     &ShutdownCoordinator::exitProcess);
    }};

}  // namespace orvanta
