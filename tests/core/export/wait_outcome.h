#pragma once

#include "core/errors/orvanta_error.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <type_traits>

namespace orvanta::testing {

// What a task ended with: its value, or the text of the error it threw.
template <typename T>
struct TaskOutcome {
    std::optional<T> value;
    std::optional<QString> error;
};
template <>
struct TaskOutcome<void> {
    bool finished = false;
    std::optional<QString> error;
};

// QCoro::waitFor never returns when the task throws; this waits for it and catches.
template <typename T>
TaskOutcome<T> waitOutcome(QCoro::Task<T> task) {
    auto catching = [](QCoro::Task<T> t) -> QCoro::Task<TaskOutcome<T>> {
        TaskOutcome<T> outcome;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(t);
                outcome.finished = true;
            } else {
                outcome.value = co_await std::move(t);
            }
        } catch (const std::exception& e) {
            outcome.error = errorText(e);
        }
        co_return outcome;
    };
    return QCoro::waitFor(catching(std::move(task)));
}

}  // namespace orvanta::testing
