#include "core/click/precision_metronome_scheduler.h"

#include "core/async/async_guard.h"
#include "core/click/precision_timing_thread.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"

#include <QFutureWatcher>
#include <QTimerEvent>

#include <unordered_map>

namespace orvanta {

namespace {

const Logger& schedulerLog() {
    static const Logger log(QStringLiteral("PrecisionMetronomeScheduler"));
    return log;
}

// The default worker: the request's entry in the scheduler's timing thread.
class TimingThreadWorker final : public PrecisionScheduleWorker {
public:
    TimingThreadWorker(std::weak_ptr<PrecisionTimingThread> thread, std::uint64_t taskId)
        : thread_(std::move(thread)), taskId_(taskId) {}

    void stop() override {
        if (const auto thread = thread_.lock()) thread->remove(taskId_);
    }

private:
    std::weak_ptr<PrecisionTimingThread> thread_;
    std::uint64_t taskId_;
};

}  // namespace

// Lives on the UI thread: receives the workers' events and runs the fallback timers, holding every
// pending task until it is closed.
class PrecisionMetronomeScheduler::Hub final : public QObject {
public:
    ~Hub() override;

    void add(const std::shared_ptr<Task>& task);
    void startFallbackTimer(const std::shared_ptr<Task>& task);
    void forget(std::uint64_t taskId);

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void deliver(std::uint64_t taskId);

    std::unordered_map<std::uint64_t, std::shared_ptr<Task>> pending_;
    std::unordered_map<int, std::uint64_t> fallbackTimers_;  // timer id -> task id
};

// A pending callback; touched only on the UI thread, so its flags need no lock. The cancelled flag and
// the closed state decide on this thread that the callback runs at most once.
class PrecisionMetronomeScheduler::Task final : public MetronomeScheduledTask {
public:
    Task(std::uint64_t id, std::function<void()> callback, std::chrono::steady_clock::time_point deadline,
         std::weak_ptr<Hub> hub)
        : id_(id), callback_(std::move(callback)), deadline_(deadline), hub_(std::move(hub)) {}

    std::uint64_t id() const noexcept { return id_; }
    std::chrono::steady_clock::time_point deadline() const noexcept { return deadline_; }
    bool isClosed() const noexcept { return closed_; }
    int fallbackTimerId() const noexcept { return fallbackTimerId_; }
    void setFallbackTimerId(int id) noexcept { fallbackTimerId_ = id; }

    void cancel() override {
        if (cancelled_) return;
        cancelled_ = true;
        const auto worker = std::move(worker_);
        close();
        if (worker) worker->stop();
    }

    // A worker that arrives for a cancelled task is stopped at once.
    void attach(std::shared_ptr<PrecisionScheduleWorker> worker) {
        if (cancelled_) {
            if (worker) worker->stop();
        } else if (!closed_) {
            worker_ = std::move(worker);
        }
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
        callback_ = nullptr;
    }

private:
    void close() {
        closed_ = true;
        worker_.reset();
        if (const auto hub = hub_.lock()) hub->forget(id_);
    }

    const std::uint64_t id_;
    std::function<void()> callback_;
    const std::chrono::steady_clock::time_point deadline_;
    std::weak_ptr<Hub> hub_;
    std::shared_ptr<PrecisionScheduleWorker> worker_;
    int fallbackTimerId_ = 0;
    bool cancelled_ = false;
    bool closed_ = false;
};

PrecisionMetronomeScheduler::Hub::~Hub() {
    for (auto& [id, task] : pending_) task->abandon();
}

void PrecisionMetronomeScheduler::Hub::add(const std::shared_ptr<Task>& task) { pending_.emplace(task->id(), task); }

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
    fallbackTimers_.emplace(timerId, task->id());
}

void PrecisionMetronomeScheduler::Hub::forget(std::uint64_t taskId) {
    const auto found = pending_.find(taskId);
    if (found == pending_.end()) return;
    const std::shared_ptr<Task> task = std::move(found->second);  // may hold the last reference
    pending_.erase(found);
    if (const int timerId = task->fallbackTimerId(); timerId != 0) {
        killTimer(timerId);
        fallbackTimers_.erase(timerId);
        task->setFallbackTimerId(0);
    }
}

bool PrecisionMetronomeScheduler::Hub::event(QEvent* event) {
    if (const auto taskId = PrecisionPulsePort::taskIdOf(*event)) {
        deliver(*taskId);
        return true;
    }
    return QObject::event(event);
}

void PrecisionMetronomeScheduler::Hub::timerEvent(QTimerEvent* event) {
    const auto found = fallbackTimers_.find(event->timerId());
    if (found == fallbackTimers_.end()) return;
    deliver(found->second);
}

void PrecisionMetronomeScheduler::Hub::deliver(std::uint64_t taskId) {
    const auto found = pending_.find(taskId);
    if (found == pending_.end()) return;  // cancelled or already run: the message is dropped
    const std::shared_ptr<Task> task = found->second;
    task->runOnce();
}

PrecisionMetronomeScheduler::PrecisionMetronomeScheduler()
    : timingThread_(std::make_shared<PrecisionTimingThread>()), hub_(std::make_shared<Hub>()) {
    spawner_ = [thread = std::weak_ptr(timingThread_)](const PrecisionScheduleRequest& request) {
        const auto timing = thread.lock();
        if (!timing) throw StateError(QStringLiteral("The timing thread has stopped."));
        timing->add(request.sendPort.taskId(), request.deadline, request.sendPort);
        return QtFuture::makeReadyFuture<std::shared_ptr<PrecisionScheduleWorker>>(
            std::make_shared<TimingThreadWorker>(thread, request.sendPort.taskId()));
    };
}

PrecisionMetronomeScheduler::PrecisionMetronomeScheduler(WorkerSpawner spawner)
    : spawner_(std::move(spawner)), hub_(std::make_shared<Hub>()) {}

PrecisionMetronomeScheduler::~PrecisionMetronomeScheduler() {
    // Join the timing thread first: after that no event can be posted to the hub, and the hub's
    // destruction drops any that are queued.
    timingThread_.reset();
    hub_.reset();
}

std::shared_ptr<MetronomeScheduledTask> PrecisionMetronomeScheduler::schedule(std::function<void()> callback,
                                                                              std::chrono::microseconds delay) {
    const auto deadline = std::chrono::steady_clock::now() + std::max(delay, std::chrono::microseconds::zero());
    const auto task = std::make_shared<Task>(nextTaskId_++, std::move(callback), deadline, hub_);
    hub_->add(task);

    const PrecisionScheduleRequest request{delay.count(), deadline, PrecisionPulsePort(hub_.get(), task->id())};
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
