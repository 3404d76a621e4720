/*
 * Keeps a vector of entries sorted by deadline. add and remove change it under the mutex, bump the
 * change counter and notify. run takes the earliest entry and, once it is due, posts the entry's
 * ready-made message outside the lock; until then it sleeps on the condition variable, or hands
 * the last 2 ms to waitNear.
 */
#include "core/click/precision_timing_thread.h"

#include "core/click/timing_thread_priority.h"

#include <algorithm>

namespace orvanta {

namespace {
constexpr auto kSleepAbove = std::chrono::microseconds(2000);
constexpr auto kYieldAbove = std::chrono::microseconds(200);
constexpr auto kWakeBefore = std::chrono::microseconds(1000);
constexpr auto kRealtimeNap = std::chrono::microseconds(100);
constexpr std::size_t kPooledEntries = 64;
}  // namespace

PrecisionTimingThread::PrecisionTimingThread(bool raisePriority) : raisePriority_(raisePriority) {
    // Reserved before the thread starts, so up to 64 pending entries never make the vector
    // reallocate.
    queue_.reserve(kPooledEntries);
    // Started last: thread_ is the final member, so everything run() touches already exists.
    thread_ = std::thread([this] { run(); });
}

PrecisionTimingThread::~PrecisionTimingThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // The bump ends any waitNear loop, which watches only the counter; run then re-checks
        // stopping_ under the lock.
        changes_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_one();
    thread_.join();
}

void PrecisionTimingThread::add(std::uint64_t id, Clock::time_point deadline, PrecisionPulsePort port) {
    // The message is made before locking, so making it never holds up the timing thread.
    auto message = port.makeMessage();
    {
        std::lock_guard lock(mutex_);
        // upper_bound places the new entry after any with the same deadline, so equal deadlines
        // post in the order they were added.
        const auto at = std::upper_bound(queue_.begin(), queue_.end(), deadline,
                                         [](Clock::time_point d, const Entry& e) { return d < e.deadline; });
        queue_.insert(at, Entry{id, deadline, port, std::move(message)});
        changes_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_one();
}

void PrecisionTimingThread::remove(std::uint64_t id) {
    std::unique_ptr<QEvent> unsent;  // deleted outside the lock
    {
        std::lock_guard lock(mutex_);
        const auto at = std::find_if(queue_.begin(), queue_.end(), [id](const Entry& e) { return e.id == id; });
        // An id that was already posted or removed is not found; it returns without bumping the
        // counter or notifying.
        if (at == queue_.end()) return;
        unsent = std::move(at->message);
        queue_.erase(at);
        changes_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_one();
}

void PrecisionTimingThread::run() {
    if (raisePriority_) realtime_ = raiseCurrentThreadPriority() == TimingThreadPriority::realtime;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (queue_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const Clock::time_point deadline = queue_.front().deadline;
        const auto remaining = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        // An entry whose deadline passed while the thread was busy is posted at once, however
        // late.
        if (remaining <= std::chrono::microseconds::zero()) {
            const PrecisionPulsePort port = queue_.front().port;
            auto message = std::move(queue_.front().message);
            queue_.erase(queue_.begin());
            // Posting happens unlocked, so add and remove never wait on Qt's event queue.
            lock.unlock();
            port.post(std::move(message));
            lock.lock();
        } else if (remaining > kSleepAbove) {
            // Whole milliseconds, truncated, so the sleep ends about 1 ms before the deadline.
            const auto sleep = std::chrono::duration_cast<std::chrono::milliseconds>(remaining - kWakeBefore);
            // For example, with 5,300 us left, 4,300 us truncates to 4 ms, and the thread wakes
            // with about 1,300 us left for waitNear.
            wake_.wait_for(lock, sleep);
        } else {
            waitNear(deadline, lock);
        }
    }
}

void PrecisionTimingThread::waitNear(Clock::time_point deadline, std::unique_lock<std::mutex>& lock) {
    // Read while still locked, so any change made after the deadline was read differs from seen
    // and ends the loop.
    const std::uint64_t seen = changes_.load(std::memory_order_acquire);
    lock.unlock();
    while (changes_.load(std::memory_order_acquire) == seen) {
        const auto remaining = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        // Leaves with the entry still queued; run re-locks, finds remaining <= 0 and posts it
        // unless it was removed meanwhile.
        if (remaining <= std::chrono::microseconds::zero()) break;
        if (remaining > kYieldAbove) giveUpProcessor(remaining);
    }
    lock.lock();
}

void PrecisionTimingThread::giveUpProcessor(std::chrono::microseconds remaining) const {
    if (realtime_) {
        // A nap never reaches into the last 200 us, which are spun.
        std::this_thread::sleep_for(std::min(kRealtimeNap, remaining - kYieldAbove));
    } else {
        std::this_thread::yield();
    }
}

}  // namespace orvanta
