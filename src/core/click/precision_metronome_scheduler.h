#pragma once

#include "core/logging/log_rate_limiter.h"
#include "core/click/metronome_scheduler.h"
#include "core/click/precision_pulse_port.h"

#include <QFuture>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orvanta {

class PrecisionTimingThread;

// What a worker needs to time one task: the delay in whole microseconds, the absolute deadline taken
// when the task was scheduled (so a worker's start-up never adds to the wait), and the port it posts to.
struct PrecisionScheduleRequest {
    std::int64_t delayMicroseconds = 0;
    std::chrono::steady_clock::time_point deadline;
    PrecisionPulsePort sendPort;
};

// A started worker; stop() ends its wait at once (it then posts nothing). Called on the UI thread.
class PrecisionScheduleWorker {
public:
    virtual ~PrecisionScheduleWorker() = default;
    virtual void stop() = 0;
};

// Runs callbacks on the UI loop after a delay in microseconds, far closer to the deadline than an
// ordinary event-loop timer.
//
// By default every request goes to the scheduler's own persistent timing thread, which waits against
// the request's absolute deadline (sleep, then yield, then spin) and posts one event back to the UI
// thread, where the task's callback runs unless it was cancelled first. That thread asks for a higher
// scheduling priority unless told otherwise (see PrecisionTimingThread). Tasks are reused once no one
// holds them, and the default path hands requests straight to the timing thread, so a steady click
// schedules without heap allocations (a callback too large for std::function's own storage aside).
// The worker spawner is the seam for tests: it returns a future of the started worker, may throw at
// once or fail later. A task whose
// worker cannot be started still runs after its delay, through a precise event-loop timer, so a
// spawner that keeps failing never turns a click into a burst; those SEVERE lines are rate-limited.
//
// Create, use and destroy the scheduler on the UI thread. Destruction stops and joins the timing
// thread without waiting for any deadline; no callback runs after it. Do not destroy it from inside
// one of its callbacks.
class PrecisionMetronomeScheduler final : public MetronomeScheduler {
public:
    using WorkerSpawner =
        std::function<QFuture<std::shared_ptr<PrecisionScheduleWorker>>(const PrecisionScheduleRequest&)>;

    enum class TimingPriority { raised, normal };

    PrecisionMetronomeScheduler();  // raised timing priority
    explicit PrecisionMetronomeScheduler(TimingPriority priority);
    explicit PrecisionMetronomeScheduler(WorkerSpawner spawner);
    ~PrecisionMetronomeScheduler() override;
    PrecisionMetronomeScheduler(const PrecisionMetronomeScheduler&) = delete;
    PrecisionMetronomeScheduler& operator=(const PrecisionMetronomeScheduler&) = delete;

    std::shared_ptr<MetronomeScheduledTask> schedule(std::function<void()> callback,
                                                     std::chrono::microseconds delay) override;

private:
    class Hub;
    class Task;

    std::shared_ptr<Task> takeTask(std::function<void()> callback, std::chrono::steady_clock::time_point deadline);
    void handleSpawnResult(const std::shared_ptr<Task>& task,
                           const QFuture<std::shared_ptr<PrecisionScheduleWorker>>& spawned);
    void handleSpawnFailure(const std::shared_ptr<Task>& task, const QString& message,
                            LogRateLimiter& limiter, std::exception_ptr error);

    std::shared_ptr<PrecisionTimingThread> timingThread_;
    WorkerSpawner spawner_;
    std::shared_ptr<Hub> hub_;
    std::vector<std::shared_ptr<Task>> taskPool_;  // a task held by nothing else is free to reuse
    std::uint64_t nextTaskId_ = 1;
    LogRateLimiter syncFailureLog_;
    LogRateLimiter asyncFailureLog_;
};

}  // namespace orvanta
