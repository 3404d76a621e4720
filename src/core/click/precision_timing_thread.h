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
// While yielding and spinning it watches a change counter, not the queue's lock, so the UI thread's
// add and remove never wait for it. With a raised priority it first asks the system for real-time
// scheduling or a lower nice value; under real-time scheduling a yield would hand the processor to no
// one, so it naps 100 us instead.
// Entries and their messages come from pools set aside at construction: a steady click adds and
// removes without touching the heap.
// add, remove and the destructor are called on the UI thread (add makes the entry's message there);
// the destructor stops and joins the thread, and nothing is posted after it returns.
class PrecisionTimingThread {
public:
    using Clock = std::chrono::steady_clock;

    explicit PrecisionTimingThread(bool raisePriority = true);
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
    // Yields, then spins, without the lock until the deadline or until the queue changes.
    void waitNear(Clock::time_point deadline, std::unique_lock<std::mutex>& lock);
    void giveUpProcessor(std::chrono::microseconds remaining) const;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Entry> queue_;  // earliest deadline first
    bool stopping_ = false;
    std::atomic<std::uint64_t> changes_{0};  // bumped on every add, remove and stop, read while spinning
    const bool raisePriority_;
    bool realtime_ = false;  // the timing thread's own
    std::thread thread_;
};

}  // namespace orvanta
