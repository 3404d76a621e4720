#include "core/async/async_guard.h"

#include "core/errors/orvanta_error.h"

namespace orvanta {

const Logger& asyncErrorLogger() {
    static const Logger log(QStringLiteral("Async"));
    return log;
}

void logUnhandledAsyncError(std::exception_ptr error) {
    asyncErrorLogger().severe(unhandledAsyncErrorMessage(), error);
}

namespace {
QCoro::Task<void> awaitGuarded(QCoro::Task<void> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        logUnhandledAsyncError(std::current_exception());
    }
}
}  // namespace

void spawnGuarded(QCoro::Task<void> task) {
    // QCoro keeps a running coroutine alive after its Task handle is dropped.
    awaitGuarded(std::move(task));
}

}  // namespace orvanta
