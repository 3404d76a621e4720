#pragma once

#include <coroutine>
#include <vector>

namespace orvanta::testing {

// An awaitable that holds its waiters until open() is called; for tests that need an asynchronous
// step to finish at a moment of their choosing.
class ManualLatch {
public:
    bool isOpen() const { return open_; }
    void open() {
        open_ = true;
        auto waiters = std::move(waiters_);
        waiters_.clear();
        for (auto waiter : waiters) waiter.resume();
    }
    void close() { open_ = false; }
    std::size_t waiterCount() const { return waiters_.size(); }

    auto operator co_await() {
        struct Awaiter {
            ManualLatch* latch;
            bool await_ready() const noexcept { return latch->open_; }
            void await_suspend(std::coroutine_handle<> waiter) { latch->waiters_.push_back(waiter); }
            void await_resume() const noexcept {}
        };
        return Awaiter{this};
    }

private:
    bool open_ = true;
    std::vector<std::coroutine_handle<>> waiters_;
};

}  // namespace orvanta::testing
