#pragma once

#include <coroutine>
#include <deque>
#include <utility>

namespace orvanta {

// Lets asynchronous operations on one thread run one at a time, in the order they asked:
//   auto hold = co_await gate.acquire();   // released when hold goes out of scope
// The next waiter is resumed directly when the hold is released.
class AsyncSerialGate {
public:
    class Hold {
    public:
        explicit Hold(AsyncSerialGate* gate) : gate_(gate) {}
        Hold(Hold&& other) noexcept : gate_(std::exchange(other.gate_, nullptr)) {}
        Hold& operator=(Hold&&) = delete;
        Hold(const Hold&) = delete;
        ~Hold() {
            if (gate_) gate_->release();
        }

    private:
        AsyncSerialGate* gate_;
    };

    struct Awaiter {
        AsyncSerialGate* gate;
        bool await_ready() noexcept {
            if (gate->busy_) return false;
            gate->busy_ = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> waiter) { gate->waiters_.push_back(waiter); }
        Hold await_resume() noexcept { return Hold(gate); }
    };

    AsyncSerialGate() = default;
    AsyncSerialGate(const AsyncSerialGate&) = delete;
    AsyncSerialGate& operator=(const AsyncSerialGate&) = delete;

    Awaiter acquire() { return Awaiter{this}; }
    bool isBusy() const { return busy_; }

private:
    void release() {
        if (waiters_.empty()) {
            busy_ = false;
            return;
        }
        // The gate stays busy: it passes straight to the next waiter.
        const std::coroutine_handle<> next = waiters_.front();
        waiters_.pop_front();
        next.resume();
    }

    bool busy_ = false;
    std::deque<std::coroutine_handle<>> waiters_;
};

}  // namespace orvanta
