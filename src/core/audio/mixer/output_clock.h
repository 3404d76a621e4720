#pragma once

#include <atomic>
#include <cstdint>

namespace orvanta::mixer {

// The mixer's frame counter as the rest of the process reads it. The audio thread
// publishes, at the start of each callback, the first frame of the buffer and the time
// of the callback; readers interpolate from there, at most one buffer ahead, so the
// clock moves smoothly between callbacks and stands still when callbacks stop.
// One writer at a time (the audio thread, or the UI side while no device runs); any
// number of readers. Lock-free.
class OutputClock {
public:
    explicit OutputClock(int sampleRate) : sampleRate_(sampleRate) {}

    // spanFrames: how far readers may interpolate (one buffer while playing, 0 when stopped).
    void publish(std::int64_t frame, std::int64_t nanos, std::int64_t spanFrames) noexcept {
        const auto seq = sequence_.load(std::memory_order_relaxed);
        sequence_.store(seq + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        frame_.store(frame, std::memory_order_relaxed);
        nanos_.store(nanos, std::memory_order_relaxed);
        span_.store(spanFrames, std::memory_order_relaxed);
        sequence_.store(seq + 2, std::memory_order_release);
    }

    // The interpolated frame position at time nowNanos (same clock as publish). Never
    // smaller than an earlier reading.
    double framesAt(std::int64_t nowNanos) const noexcept {
        std::int64_t frame = 0, nanos = 0, span = 0;
        for (;;) {
            const auto before = sequence_.load(std::memory_order_acquire);
            if (before & 1) continue;
            frame = frame_.load(std::memory_order_relaxed);
            nanos = nanos_.load(std::memory_order_relaxed);
            span = span_.load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            if (sequence_.load(std::memory_order_relaxed) == before) break;
        }
        double elapsed = static_cast<double>(nowNanos - nanos) * sampleRate_ / 1e9;
        if (elapsed < 0.0) elapsed = 0.0;
        if (elapsed > static_cast<double>(span)) elapsed = static_cast<double>(span);
        const double position = static_cast<double>(frame) + elapsed;
        // Keep readings monotonic when a callback comes early and the anchor moves back
        // behind a reading already handed out.
        double seen = highest_.load(std::memory_order_relaxed);
        while (position > seen && !highest_.compare_exchange_weak(seen, position, std::memory_order_relaxed)) {
        }
        return position > seen ? position : seen;
    }

    // The first frame of the last published buffer (the next one, once it was rendered).
    std::int64_t anchorFrame() const noexcept { return frame_.load(std::memory_order_acquire); }

private:
    int sampleRate_;
    std::atomic<std::uint64_t> sequence_{0};
    std::atomic<std::int64_t> frame_{0};
    std::atomic<std::int64_t> nanos_{0};
    std::atomic<std::int64_t> span_{0};
    mutable std::atomic<double> highest_{0.0};
};

}  // namespace orvanta::mixer
