#pragma once

#include "core/async/ui_scheduler.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace orvanta::testing {

// UI-loop timers on virtual time: nothing runs until the test advances the clock. Due callbacks
// run in due-time order, ties in the order they were scheduled; a callback that schedules another
// timer due within the same advance sees it run in that advance too.
class VirtualUiScheduler final : public UiScheduler {
public:
    std::chrono::milliseconds now() const override { return now_; }

    std::shared_ptr<UiTimer> schedule(std::chrono::milliseconds delay,
                                      std::function<void()> callback) override {
        auto timer = std::make_shared<Timer>();
        timer->due = now_ + std::max(delay, std::chrono::milliseconds(0));
        timer->order = nextOrder_++;
        timer->callback = std::move(callback);
        pending_.push_back(timer);
        return timer;
    }

    // Moves the clock forward by step, running every callback that falls due on the way.
    void advance(std::chrono::milliseconds step) {
        const auto end = now_ + step;
        while (auto next = nextDue(end)) {
            now_ = next->due;
            next->done = true;
            std::erase(pending_, next);
            next->callback();
        }
        now_ = end;
    }

    // Runs what is due now without moving the clock (a zero-delay timer, for instance).
    void runDue() { advance(std::chrono::milliseconds(0)); }

    // Timers neither run nor cancelled.
    std::size_t pendingCount() const {
        return static_cast<std::size_t>(std::count_if(
            pending_.begin(), pending_.end(), [](const auto& t) { return !t->cancelled; }));
    }

private:
    struct Timer final : UiTimer {
        std::chrono::milliseconds due{0};
        std::uint64_t order = 0;
        std::function<void()> callback;
        bool cancelled = false;
        bool done = false;
        void cancel() override { cancelled = true; }
    };

    std::shared_ptr<Timer> nextDue(std::chrono::milliseconds end) {
        std::erase_if(pending_, [](const auto& t) { return t->cancelled; });
        std::shared_ptr<Timer> best;
        for (const auto& t : pending_) {
            if (t->due > end) continue;
            if (!best || t->due < best->due || (t->due == best->due && t->order < best->order)) best = t;
        }
        return best;
    }

    std::chrono::milliseconds now_{0};
    std::uint64_t nextOrder_ = 0;
    std::vector<std::shared_ptr<Timer>> pending_;
};

}  // namespace orvanta::testing
