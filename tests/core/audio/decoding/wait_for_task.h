#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <utility>

namespace orvanta::testing {

// QCoro::waitFor never returns when the task throws (QCoro 0.8); this waits for the task on a
// nested loop and rethrows its error here.
template <typename T>
T waitForTask(QCoro::Task<T> task) {
    std::exception_ptr error;
    auto wrapper = [&]() -> QCoro::Task<std::optional<T>> {
        try {
            co_return std::optional<T>(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        co_return std::nullopt;
    };
    std::optional<T> result = QCoro::waitFor(wrapper());
    if (error) std::rethrow_exception(error);
    return std::move(*result);
}

inline void waitForTask(QCoro::Task<void> task) {
    std::exception_ptr error;
    auto wrapper = [&]() -> QCoro::Task<void> {
        try {
            co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
    };
    QCoro::waitFor(wrapper());
    if (error) std::rethrow_exception(error);
}

}  // namespace orvanta::testing
