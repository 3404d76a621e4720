#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace orvanta {

// Runs fn on pool (the global pool by default) and resumes the awaiting coroutine on its own
// loop with the result, or rethrows there exactly what fn threw (QtConcurrent alone would wrap
// it in QUnhandledException). fn gets its own copies of everything it needs.
template <typename Fn>
auto runOnWorker(Fn fn, QThreadPool* pool = QThreadPool::globalInstance())
    -> QCoro::Task<std::invoke_result_t<Fn>> {
    using Result = std::invoke_result_t<Fn>;
    if constexpr (std::is_void_v<Result>) {
        std::exception_ptr error = co_await QtConcurrent::run(pool, [fn = std::move(fn)]() mutable -> std::exception_ptr {
            try {
                fn();
                return nullptr;
            } catch (...) {
                return std::current_exception();
            }
        });
        if (error) std::rethrow_exception(error);
    } else {
        struct Outcome {
            std::optional<Result> value;
            std::exception_ptr error;
        };
        Outcome outcome = co_await QtConcurrent::run(pool, [fn = std::move(fn)]() mutable -> Outcome {
            try {
                return Outcome{std::optional<Result>(fn()), nullptr};
            } catch (...) {
                return Outcome{std::nullopt, std::current_exception()};
            }
        });
        if (outcome.error) std::rethrow_exception(outcome.error);
        co_return std::move(*outcome.value);
    }
}

}  // namespace orvanta
