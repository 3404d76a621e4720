#pragma once

#include "core/click/precision_pulse_port.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orvanta {

// One persistent thread that waits for a small queue of absolute deadlines and, at each, sends the
// entry's port once. Close to a deadline it gives up sleeping for yielding and then spinning, so a
// message leaves within microseconds of its deadline:
//   more than 2,000 us left: sleep until about 1 ms before it (woken early by add, remove or stop);
//   more than 200 us left:   yield the processor once and look again;
//   otherwise:                spin.
// add, remove and the destructor are called on the UI thread (add makes the entry's message there);
// the destructor stops and joins the thread, and nothing is posted after it returns.
class PrecisionTimingThread {
public:
    using Clock = std::chrono::steady_clock;

    PrecisionTimingThread();
    ~PrecisionTimingThread();
    PrecisionTimingThread(const PrecisionTimingThread&) = delete;
    PrecisionTimingThread& operator=(const PrecisionTimingThread&) = delete;

    void add(std::uint64_t id, Clock::time_point deadline, PrecisionPulsePort port);
    // Drops the entry at once, also while its last microseconds are being spun; unknown ids are ignored.
    void remove(std::uint64_t id);

private:
    struct Entry {
        std::uint64_t id;
        Clock::time_point deadline;
        PrecisionPulsePort port;
        std::unique_ptr<QEvent> message;
    };

    void run();
    // Spins without the lock until the deadline or until the queue changes.
    void spinUntil(Clock::time_point deadline, std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Entry> queue_;  // earliest deadline first
    bool stopping_ = false;
    std::atomic<std::uint64_t> changes_{0};  // bumped on every add, remove and stop, read while spinning
    std::thread thread_;
};

}  // namespace orvanta
