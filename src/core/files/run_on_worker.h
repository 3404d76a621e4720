#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace orvanta {

namespace detail {

template <typename Result>
struct WorkerOutcome {
    std::optional<Result> value;
    std::exception_ptr error;
};

template <typename Result>
QCoro::Task<Result> awaitWorkerOutcome(QFuture<WorkerOutcome<Result>> future) {
    WorkerOutcome<Result> outcome = co_await future;
    if (outcome.error) std::rethrow_exception(outcome.error);
    co_return std::move(*outcome.value);
}

inline QCoro::Task<void> awaitWorkerError(QFuture<std::exception_ptr> future) {
    std::exception_ptr error = co_await future;
    if (error) std::rethrow_exception(error);
}

}  // namespace detail

// Runs fn on pool (the global pool by default) and resumes the awaiting coroutine on its own
// loop with the result, or rethrows there exactly what fn threw (QtConcurrent alone would wrap
// it in QUnhandledException). fn gets its own copies of everything it needs.
//
// Deliberately not a coroutine itself: gcc 12 mishandles a lambda taken by value as a
// coroutine parameter (it is destroyed twice), so fn is handed to the pool here and only the
// future enters a coroutine.
template <typename Fn>
auto runOnWorker(Fn fn, QThreadPool* pool = QThreadPool::globalInstance())
    -> QCoro::Task<std::invoke_result_t<Fn&>> {
    using Result = std::invoke_result_t<Fn&>;
    if constexpr (std::is_void_v<Result>) {
        return detail::awaitWorkerError(QtConcurrent::run(pool, [fn = std::move(fn)]() mutable -> std::exception_ptr {
            try {
                fn();
                return nullptr;
            } catch (...) {
                return std::current_exception();
            }
        }));
    } else {
        using Outcome = detail::WorkerOutcome<Result>;
        return detail::awaitWorkerOutcome<Result>(QtConcurrent::run(pool, [fn = std::move(fn)]() mutable -> Outcome {
            try {
                return Outcome{std::optional<Result>(fn()), nullptr};
            } catch (...) {
                return Outcome{std::nullopt, std::current_exception()};
            }
        }));
    }
}

}  // namespace orvanta
