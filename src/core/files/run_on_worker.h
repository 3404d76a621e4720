#pragma once

#include "core/async/loop_wake_up.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace orvanta {

namespace detail {

// What a worker hands back: its value or its error, guarded by a std::mutex.
template <typename Result>
struct WorkerState {
    std::mutex mutex;
    std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> value{};
    std::exception_ptr error;
};

template <typename Result, typename Fn>
class WorkerAwaiter {
public:
    explicit WorkerAwaiter(Fn fn) : fn_(std::move(fn)), state_(std::make_shared<WorkerState<Result>>()) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> waiter) {
        LoopWakeUp wakeUp([waiter] { waiter.resume(); });
        std::thread([fn = std::move(fn_), state = state_, wakeUp]() mutable {
            // The work and this thread's share of the state end before the wake-up, so that
            // nothing of them is touched after the loop has taken the result.
            run(std::move(fn), std::move(state));
            wakeUp.notify();
        }).detach();
    }

    Result await_resume() {
        std::lock_guard lock(state_->mutex);
        if (state_->error) std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<Result>) return std::move(*state_->value);
    }

private:
    static void run(Fn fn, std::shared_ptr<WorkerState<Result>> state) {
        try {
            if constexpr (std::is_void_v<Result>) {
                fn();
                std::lock_guard lock(state->mutex);
                state->value = true;
            } else {
                Result result = fn();
                std::lock_guard lock(state->mutex);
                state->value.emplace(std::move(result));
            }
        } catch (...) {
            std::lock_guard lock(state->mutex);
            state->error = std::current_exception();
        }
    }

    Fn fn_;
    std::shared_ptr<WorkerState<Result>> state_;
};

}  // namespace detail

// co_await runOnWorker(fn): runs fn on a short-lived worker thread and resumes the awaiting
// coroutine on its own loop with the result, or rethrows there exactly what fn threw. fn gets
// its own copies of everything it needs and must not touch objects of the loop's thread.
//
// It gives an awaiter, not a task: gcc 12 mishandles a lambda taken by value as a coroutine
// parameter.
template <typename Fn>
auto runOnWorker(Fn fn) {
    return detail::WorkerAwaiter<std::invoke_result_t<Fn&>, Fn>(std::move(fn));
}

}  // namespace orvanta
