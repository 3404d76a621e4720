#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QFuture>

#include <exception>
#include <optional>
#include <type_traits>

namespace orvanta::testing {

// Runs the UI loop until the task completes and returns its result or rethrows its error.
// (QCoro::waitFor never returns when the task ends with an exception.)
template <typename T>
T awaitTask(QCoro::Task<T> task) {
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
    // Named, so that the lambda outlives the coroutine that reads its captures.
    auto runner = [&]() -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
            } else {
                result.emplace(co_await std::move(task));
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done) loop.exec();
    if (error) std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>) return std::move(*result);
}

// The same for a future that resumes on the UI loop.
template <typename T>
T awaitTask(QFuture<T> future) {
    auto asTask = [](QFuture<T> inner) -> QCoro::Task<T> {
        if constexpr (std::is_void_v<T>) {
            co_await inner;
        } else {
            co_return co_await inner;
        }
    };
    return awaitTask(asTask(std::move(future)));
}

}  // namespace orvanta::testing
