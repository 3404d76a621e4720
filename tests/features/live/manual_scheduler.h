#pragma once

#include "core/click/metronome_scheduler.h"

#include <deque>
#include <memory>

namespace orvanta::testing {

// A scheduler that runs nothing by itself: the test fires the pending callbacks in order.
class ManualScheduler final : public MetronomeScheduler {
public:
    struct Task final : MetronomeScheduledTask {
        std::function<void()> callback;
        std::chrono::microseconds delay{0};
        bool cancelled = false;
        void cancel() override { cancelled = true; }
    };

    std::shared_ptr<MetronomeScheduledTask> schedule(std::function<void()> callback,
                                                     std::chrono::microseconds delay) override {
        auto task = std::make_shared<Task>();
        task->callback = std::move(callback);
        task->delay = delay;
        pending.push_back(task);
        return task;
    }

    // The delay of the next live task, or -1 when none is pending.
    std::chrono::microseconds nextDelay() {
        dropCancelled();
        return pending.empty() ? std::chrono::microseconds(-1) : pending.front()->delay;
    }
    // Runs the next live task; false when none is pending.
    bool fireNext() {
        dropCancelled();
        if (pending.empty()) return false;
        auto task = pending.front();
        pending.pop_front();
        task->callback();
        return true;
    }
    bool hasPending() {
        dropCancelled();
        return !pending.empty();
    }

    std::deque<std::shared_ptr<Task>> pending;

private:
    void dropCancelled() {
        while (!pending.empty() && pending.front()->cancelled) pending.pop_front();
    }
};

}  // namespace orvanta::testing
