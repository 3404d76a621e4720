#pragma once

#include <chrono>
#include <optional>

namespace orvanta {

// Lets a repeated log line through at most once per window, so that a failure repeating on every click
// pulse cannot flood the log. Used from one thread.
class LogRateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    explicit LogRateLimiter(std::chrono::milliseconds window = std::chrono::seconds(5)) : window_(window) {}

    // True for the first call and for the first call after each window has passed.
    bool allow(Clock::time_point now = Clock::now()) {
        if (lastAllowed_ && now - *lastAllowed_ < window_) return false;
        lastAllowed_ = now;
        return true;
    }

private:
    std::chrono::milliseconds window_;
    std::optional<Clock::time_point> lastAllowed_;
};

}  // namespace orvanta
