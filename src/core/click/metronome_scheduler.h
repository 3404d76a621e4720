#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace orvanta {

// A callback waiting to run on the UI loop.
class MetronomeScheduledTask {
public:
    virtual ~MetronomeScheduledTask() = default;
    // The callback will not run. Calling it again, or after the callback ran, does nothing.
    virtual void cancel() = 0;
};

// Runs one callback on the UI loop after a delay. Used from the UI loop only.
class MetronomeScheduler {
public:
    virtual ~MetronomeScheduler() = default;
    // Returns at once; the callback runs later on the UI loop, at most once, unless cancelled. It never
    // runs inside schedule itself, even for a zero delay. The task stays pending whether or not the
    // caller keeps the returned handle.
    virtual std::shared_ptr<MetronomeScheduledTask> schedule(std::function<void()> callback,
                                                             std::chrono::microseconds delay) = 0;
};

}  // namespace orvanta
