#include "core/click/precision_metronome_scheduler.h"

#include "core/async/async_guard.h"
#include "core/click/precision_timing_thread.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"

#include <QFutureWatcher>
#include <QTimerEvent>

#include <algorithm>
#include <utility>

namespace orvanta {

namespace {

const Logger& schedulerLog() {
    static const Logger log(QStringLiteral("PrecisionMetronomeScheduler"));
    return log;
}

// Tasks kept for reuse; more may exist at once, and those beyond go when released.
constexpr std::size_t kTaskPoolSize = 8;

}  // namespace

// Lives on the UI thread: receives the workers' events and runs the fallback timers, holding every
// pending task until it is closed.
class PrecisionMetronomeScheduler::Hub final : public QObject {
public:
    Hub() { pending_.reserve(16); }
    ~Hub() override;

    void add(const std::shared_ptr<Task>& task);
    void startFallbackTimer(const std::shared_ptr<Task>& task);
    void forget(std::uint64_t taskId);

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void deliver(const std::shared_ptr<Task>& task);

    // A handful at a time: a flat list, searched from the end, needs no memory per task.
    std::vector<std::shared_ptr<Task>> pending_;
};

// A pending callback; touched only on the UI thread, so its flags need no lock. The cancelled flag and
// the closed state decide on this thread that the callback runs at most once.
class PrecisionMetronomeScheduler::Task final : public MetronomeScheduledTask {
public:
    explicit Task(std::weak_ptr<Hub> hub) : hub_(std::move(hub)) {}

    // Makes a closed task, held by nothing but the scheduler's pool, a new pending one.
    void reuse(std::uint64_t id, std::function<void()> callback, std::chrono::steady_clock::time_point deadline) {
        id_ = id;
        callback_ = std::move(callback);
        deadline_ = deadline;
        fallbackTimerId_ = 0;
        cancelled_ = false;
        closed_ = false;
    }

    std::uint64_t id() const noexcept { return id_; }
    std::chrono::steady_clock::time_point deadline() const noexcept { return deadline_; }
    bool isClosed() const noexcept { return closed_; }
    int fallbackTimerId() const noexcept { return fallbackTimerId_; }
    void setFallbackTimerId(int id) noexcept { fallbackTimerId_ = id; }

    void cancel() override {
        if (cancelled_) return;
        cancelled_ = true;
        const std::uint64_t id = id_;
        const auto worker = std::move(worker_);
        const auto timing = timing_.lock();
        close();
        if (worker) worker->stop();
        if (timing) timing->remove(id);
    }

    // A worker that arrives for a cancelled task is stopped at once.
    void attach(std::shared_ptr<PrecisionScheduleWorker> worker) {
        if (cancelled_) {
            if (worker) worker->stop();
        } else if (!closed_) {
            worker_ = std::move(worker);
        }
    }

    // The task waits as an entry of the scheduler's timing thread; cancel removes that entry.
    void attach(const std::shared_ptr<PrecisionTimingThread>& timing) noexcept {
        if (!closed_) timing_ = timing;
    }

    // Runs the callback unless the task is closed; errors are logged, never passed to the event loop.
    void runOnce() {
        if (closed_) return;
        auto callback = std::move(callback_);
        close();
        runGuarded(callback);
    }

    // The scheduler is going away: nothing may run any more.
    void abandon() noexcept {
        closed_ = true;
        worker_.reset();
        timing_.reset();
        callback_ = nullptr;
    }

private:
    void close() {
        closed_ = true;
        worker_.reset();
        timing_.reset();
        callback_ = nullptr;  // a cancelled callback's captures go now, not when the task is reused
        if (const auto hub = hub_.lock()) hub->forget(id_);
    }

    std::uint64_t id_ = 0;
    std::function<void()> callback_;
    std::chrono::steady_clock::time_point deadline_;
    const std::weak_ptr<Hub> hub_;
    std::shared_ptr<PrecisionScheduleWorker> worker_;
    std::weak_ptr<PrecisionTimingThread> timing_;
    int fallbackTimerId_ = 0;
    bool cancelled_ = false;
    bool closed_ = true;
};

PrecisionMetronomeScheduler::Hub::~Hub() {
    for (const auto& task : pending_) task->abandon();
}

void PrecisionMetronomeScheduler::Hub::add(const std::shared_ptr<Task>& task) { pending_.push_back(task); }

void PrecisionMetronomeScheduler::Hub::startFallbackTimer(const std::shared_ptr<Task>& task) {
    if (task->isClosed() || task->fallbackTimerId() != 0) return;
    // Whole milliseconds rounded up, so the callback never runs before its delay.
    const auto remaining = task->deadline() - std::chrono::steady_clock::now();
    const auto millis = std::max<std::int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(remaining).count());
    const int timerId = startTimer(std::chrono::milliseconds(millis), Qt::PreciseTimer);
    if (timerId == 0) {
        task->runOnce();  // no timer left on this thread: better late than never
        return;
    }
    task->setFallbackTimerId(timerId);
}

void PrecisionMetronomeScheduler::Hub::forget(std::uint64_t taskId) {
    const auto found = std::find_if(pending_.rbegin(), pending_.rend(),
                                    [taskId](const std::shared_ptr<Task>& task) { return task->id() == taskId; });
    if (found == pending_.rend()) return;
    const std::shared_ptr<Task> task = std::move(*found);  // may hold the last reference
    *found = std::move(pending_.back());
    pending_.pop_back();
    if (const int timerId = task->fallbackTimerId(); timerId != 0) {
        killTimer(timerId);
        task->setFallbackTimerId(0);
    }
}

bool PrecisionMetronomeScheduler::Hub::event(QEvent* event) {
    if (const auto taskId = PrecisionPulsePort::taskIdOf(*event)) {
        const auto found = std::find_if(pending_.rbegin(), pending_.rend(),
                                        [id = *taskId](const std::shared_ptr<Task>& task) { return task->id() == id; });
        if (found != pending_.rend()) deliver(*found);  // otherwise cancelled or already run: dropped
        return true;
    }
    return QObject::event(event);
}

void PrecisionMetronomeScheduler::Hub::timerEvent(QTimerEvent* event) {
    const auto found = std::find_if(pending_.begin(), pending_.end(), [id = event->timerId()](const std::shared_ptr<Task>& task) {
        return task->fallbackTimerId() == id;
    });
    if (found != pending_.end()) deliver(*found);
}

void PrecisionMetronomeScheduler::Hub::deliver(const std::shared_ptr<Task>& task) {
    const std::shared_ptr<Task> running = task;  // the list's entry goes when the task closes
    running->runOnce();
}

PrecisionMetronomeScheduler::PrecisionMetronomeScheduler() : PrecisionMetronomeScheduler(TimingPriority::raised) {}

PrecisionMetronomeScheduler::PrecisionMetronomeScheduler(TimingPriority priority)
    : timingThread_(std::make_shared<PrecisionTimingThread>(priority == TimingPriority::raised)),
      hub_(std::make_shared<Hub>()) {
    taskPool_.reserve(kTaskPoolSize);
}

PrecisionMetronomeScheduler::PrecisionMetronomeScheduler(WorkerSpawner spawner)
    : spawner_(std::move(spawner)), hub_(std::make_shared<Hub>()) {
    taskPool_.reserve(kTaskPoolSize);
}

PrecisionMetronomeScheduler::~PrecisionMetronomeScheduler() {
    // Join the timing thread first: after that no event can be posted to the hub, and the hub's
    // destruction drops any that are queued.
    timingThread_.reset();
    hub_.reset();
}

std::shared_ptr<PrecisionMetronomeScheduler::Task> PrecisionMetronomeScheduler::takeTask(
    std::function<void()> callback, std::chrono::steady_clock::time_point deadline) {
    const std::uint64_t id = nextTaskId_++;
    for (const auto& task : taskPool_) {
        if (task.use_count() == 1) {  // closed, and no handle left anywhere (all on this thread)
            task->reuse(id, std::move(callback), deadline);
            return task;
        }
    }
    auto task = std::make_shared<Task>(hub_);
    task->reuse(id, std::move(callback), deadline);
    if (taskPool_.size() < kTaskPoolSize) taskPool_.push_back(task);
    return task;
}

std::shared_ptr<MetronomeScheduledTask> PrecisionMetronomeScheduler::schedule(std::function<void()> callback,
                                                                              std::chrono::microseconds delay) {
    const auto deadline = std::chrono::steady_clock::now() + std::max(delay, std::chrono::microseconds::zero());
    const auto task = takeTask(std::move(callback), deadline);
    hub_->add(task);
    const PrecisionPulsePort port(hub_.get(), task->id());

    if (timingThread_) {
        try {
            timingThread_->add(task->id(), deadline, port);
        } catch (...) {
            handleSpawnFailure(task, QStringLiteral("Isolate spawn failed synchronously."), syncFailureLog_,
                               std::current_exception());
            return task;
        }
        task->attach(timingThread_);
        return task;
    }

    const PrecisionScheduleRequest request{delay.count(), deadline, port};
    QFuture<std::shared_ptr<PrecisionScheduleWorker>> spawned;
    try {
        spawned = spawner_(request);
    } catch (...) {
        handleSpawnFailure(task, QStringLiteral("Isolate spawn failed synchronously."), syncFailureLog_,
                           std::current_exception());
        return task;
    }
    if (spawned.isFinished()) {
        handleSpawnResult(task, spawned);
    } else {
        // The watcher belongs to the hub, so nothing is called back once the scheduler is gone; it holds
        // the task, so a worker that arrives after a cancel is still stopped.
        auto* watcher = new QFutureWatcher<std::shared_ptr<PrecisionScheduleWorker>>(hub_.get());
        QObject::connect(watcher, &QFutureWatcherBase::finished, hub_.get(), [this, task, watcher] {
            watcher->deleteLater();
            handleSpawnResult(task, watcher->future());
        });
        watcher->setFuture(spawned);
    }
    return task;
}

void PrecisionMetronomeScheduler::handleSpawnResult(const std::shared_ptr<Task>& task,
                                                    const QFuture<std::shared_ptr<PrecisionScheduleWorker>>& spawned) {
    try {
        if (spawned.resultCount() == 0) {
            QFuture<std::shared_ptr<PrecisionScheduleWorker>>(spawned).waitForFinished();  // rethrows its error
            throw StateError(QStringLiteral("Worker start ended without a worker."));
        }
        task->attach(spawned.result());
    } catch (...) {
        handleSpawnFailure(task, QStringLiteral("Isolate spawn failed asynchronously."), asyncFailureLog_,
                           std::current_exception());
    }
}

void PrecisionMetronomeScheduler::handleSpawnFailure(const std::shared_ptr<Task>& task, const QString& message,
                                                     LogRateLimiter& limiter, std::exception_ptr error) {
    if (limiter.allow()) schedulerLog().severe(message, error);
    hub_->startFallbackTimer(task);
}

}  // namespace orvanta
