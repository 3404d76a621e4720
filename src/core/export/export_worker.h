#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace orvanta {

// Runs fn on the worker pool and resumes the awaiting coroutine on its own loop with the
// result, or rethrows there exactly what fn threw (QtConcurrent would wrap it).
//
// The future is a named local and never a temporary of the co_await expression: gcc 12
// destroys such temporaries twice (a use-after-free under the address sanitizer). Callers
// likewise make the task in a statement of its own and then co_await std::move(task).
template <typename Fn>
auto runOnExportWorker(Fn fn) -> QCoro::Task<std::invoke_result_t<Fn>> {
    using Result = std::invoke_result_t<Fn>;
    if constexpr (std::is_void_v<Result>) {
        auto future = QtConcurrent::run([fn = std::move(fn)]() mutable -> std::exception_ptr {
            try {
                fn();
                return nullptr;
            } catch (...) {
                return std::current_exception();
            }
        });
        std::exception_ptr error = co_await future;
        if (error) std::rethrow_exception(error);
    } else {
        struct Outcome {
            std::optional<Result> value;
            std::exception_ptr error;
        };
        auto future = QtConcurrent::run([fn = std::move(fn)]() mutable -> Outcome {
            try {
                return Outcome{std::optional<Result>(fn()), nullptr};
            } catch (...) {
                return Outcome{std::nullopt, std::current_exception()};
            }
        });
        Outcome outcome = co_await future;
        future = {};  // drop the future's own copy of the result, so the caller holds the last one
        if (outcome.error) std::rethrow_exception(outcome.error);
        co_return std::move(*outcome.value);
    }
}

}  // namespace orvanta
