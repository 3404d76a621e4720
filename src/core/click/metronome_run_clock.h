#pragma once

#include <chrono>

namespace orvanta {

// The click engine's elapsed-time clock: the run's grid is measured on it from the moment start() was
// called after reset(). An implementation may follow any monotonic time base (a stopwatch, or the
// frame counter of an audio output), as long as elapsed() never goes backwards while started.
// Used on the UI thread only.
class MetronomeRunClock {
public:
    virtual ~MetronomeRunClock() = default;
    virtual void start() = 0;  // counts on from the current elapsed time
    virtual void stop() = 0;   // freezes the elapsed time
    virtual void reset() = 0;  // elapsed time back to 0; a started clock keeps counting from there
    virtual std::chrono::microseconds elapsed() const = 0;
};

}  // namespace orvanta
