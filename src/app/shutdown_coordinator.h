#pragma once

#include "app/registry/provider.h"
#include "core/async/ui_scheduler.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace orvanta {

class Registry;

// The "shutdown" handler and the process's one exit. A request (a termination signal, the window's
// close) logs "Received shutdown signal — disposing resources." on "DesktopMain", disposes the audio
// engine (a failure is FINE), runs the registered flushes in order, saves the preferences and closes
// the database (only those already in use; failures are WARNINGs), logs "Shutdown complete." and
// answers. Every request runs in full; once none is running the process exits with 0, once. When
// the first request has not been answered 10 s later: SEVERE "Shutdown did not complete in 10 s."
// and exit 1.
class ShutdownCoordinator {
public:
    using Exit = std::function<void(int code)>;
    static constexpr std::chrono::milliseconds defaultTimeout{10'000};

    ShutdownCoordinator(Registry& registry, std::shared_ptr<UiScheduler> scheduler, Exit exit,
                        std::chrono::milliseconds timeout = defaultTimeout);
    ~ShutdownCoordinator();

    // The lifecycle channel's handler: "shutdown" runs the sequence; any other method does nothing.
    QCoro::Task<void> handle(QString method);
    // handle("shutdown") in the background, then the exit once no request is running.
    void requestShutdownAndExit();

    int answeredCount() const { return state_->answered; }
    bool hasExited() const { return state_->exited; }

    // Exits the process: 0 by leaving the event loop, anything else at once (a stuck shut-down may
    // hold what the normal exit would wait for).
    static void exitProcess(int code);

private:
    struct State {
        Exit exit;
        int running = 0;
        int answered = 0;
        bool exited = false;
        std::shared_ptr<UiTimer> watchdog;
    };
    static QCoro::Task<void> runAndExit(ShutdownCoordinator* self, std::shared_ptr<State> state);
    QCoro::Task<void> shutdownSequence();

    Registry& registry_;
    std::shared_ptr<UiScheduler> scheduler_;
    std::chrono::milliseconds timeout_;
    std::shared_ptr<State> state_;
};

extern const Provider<ShutdownCoordinator> shutdownCoordinatorProvider;

}  // namespace orvanta
