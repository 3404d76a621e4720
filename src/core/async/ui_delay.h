#pragma once

#include "core/async/ui_scheduler.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <memory>

namespace orvanta {

// Waits on the UI loop through an injectable scheduler (virtual time in tests):
//   co_await uiDelay(scheduler, std::chrono::milliseconds(500));
class UiDelay {
public:
    UiDelay(std::shared_ptr<UiScheduler> scheduler, std::chrono::milliseconds delay)
        : scheduler_(std::move(scheduler)), delay_(delay) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) {
        timer_ = scheduler_->schedule(delay_, [waiter] { waiter.resume(); });
    }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<UiScheduler> scheduler_;
    std::chrono::milliseconds delay_;
    std::shared_ptr<UiTimer> timer_;
};

inline UiDelay uiDelay(std::shared_ptr<UiScheduler> scheduler, std::chrono::milliseconds delay) {
    return UiDelay(std::move(scheduler), delay);
}

}  // namespace orvanta
