#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace orvanta {

// A callback waiting on the UI loop.
class UiTimer {
public:
    virtual ~UiTimer() = default;
    // The callback will not run. Calling it again, or after the callback ran, does nothing.
    virtual void cancel() = 0;
};

// The UI loop's timers, injectable so that controllers can be tested on virtual time.
class UiScheduler {
public:
    virtual ~UiScheduler() = default;

    // A monotonic clock reading; only differences between readings mean anything.
    virtual std::chrono::milliseconds now() const = 0;

    // Runs callback once on the UI loop after delay (never inside schedule itself, even for a zero
    // delay), unless the returned timer is cancelled first. The timer stays pending whether or not
    // the caller keeps the handle.
    virtual std::shared_ptr<UiTimer> schedule(std::chrono::milliseconds delay,
                                              std::function<void()> callback) = 0;
};

}  // namespace orvanta
