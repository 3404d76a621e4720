#pragma once

#include <coroutine>
#include <vector>

namespace orvanta {

// A one-shot signal a coroutine can wait for on the UI loop: co_await signal resumes once complete()
// has been called (at once when it already was). Waiters resume inside complete(), in the order they
// began to wait.
class CompletionSignal {
public:
    bool isComplete() const { return complete_; }
    void complete() {
        if (complete_) return;
        complete_ = true;
        auto waiters = std::move(waiters_);
        waiters_.clear();
        for (auto waiter : waiters) waiter.resume();
    }

    auto operator co_await() {
        struct Awaiter {
            CompletionSignal* signal;
            bool await_ready() const noexcept { return signal->complete_; }
            void await_suspend(std::coroutine_handle<> waiter) { signal->waiters_.push_back(waiter); }
            void await_resume() const noexcept {}
        };
        return Awaiter{this};
    }

private:
    bool complete_ = false;
    std::vector<std::coroutine_handle<>> waiters_;
};

}  // namespace orvanta
