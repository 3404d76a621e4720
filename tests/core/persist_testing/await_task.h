#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>

#include <exception>
#include <optional>
#include <type_traits>

namespace orvanta::testing {

// QCoro::waitFor, but a task that fails rethrows its error here instead of leaving the nested
// event loop running for ever (the installed QCoro never quits its loop when the task throws).
template <typename T>
T awaitResult(QCoro::Task<T> task) {
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        auto guarded = [](QCoro::Task<T> inner, std::exception_ptr& failure) -> QCoro::Task<void> {
            try {
                co_await std::move(inner);
            } catch (...) {
                failure = std::current_exception();
            }
        };
        QCoro::waitFor(guarded(std::move(task), error));
        if (error) std::rethrow_exception(error);
    } else {
        auto guarded = [](QCoro::Task<T> inner, std::exception_ptr& failure) -> QCoro::Task<std::optional<T>> {
            try {
                co_return co_await std::move(inner);
            } catch (...) {
                failure = std::current_exception();
                co_return std::nullopt;
            }
        };
        auto result = QCoro::waitFor(guarded(std::move(task), error));
        if (error) std::rethrow_exception(error);
        return std::move(*result);
    }
}

// The same for a future that resumes on the UI loop.
template <typename T>
T awaitResult(QFuture<T> future) {
    auto asTask = [](QFuture<T> inner) -> QCoro::Task<T> {
        if constexpr (std::is_void_v<T>)
            co_await inner;
        else
            co_return co_await inner;
    };
    return awaitResult(asTask(std::move(future)));
}

}  // namespace orvanta::testing
