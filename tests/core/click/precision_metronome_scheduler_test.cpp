/*
 * Tests PrecisionMetronomeScheduler: when scheduled callbacks run relative to the Qt event loop,
 * cancellation at each stage, handle and scheduler lifetimes, thread leaks, error logging, and an
 * injected worker spawner. Default-constructed schedulers use their own timing, while the spawner
 * tests inject a fake spawner so the test decides when each worker future resolves, fails or
 * sends. runLoopUntil and runLoopFor turn the loop, and blockUiThread holds it still so that
 * posted messages stay queued. This is how a test makes a cancel arrive after the post but before
 * the delivery.
 */
#include "core/click/precision_metronome_scheduler.h"

#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QPromise>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace orvanta {
namespace {

using namespace std::chrono_literals;
using orvanta::testing::runLoopFor;
using orvanta::testing::runLoopUntil;
using Clock = std::chrono::steady_clock;
using WorkerFuture = QFuture<std::shared_ptr<PrecisionScheduleWorker>>;

// Expected Severe log messages: the first for a spawner that throws from the call itself, the
// second for a returned future that ends without a worker.
const QString kSyncFailure = QStringLiteral("Isolate spawn failed synchronously.");
const QString kAsyncFailure = QStringLiteral("Isolate spawn failed asynchronously.");

// Blocks the UI thread without turning the event loop, so posted events wait in the queue.
void blockUiThread(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

// Counts the entries under /proc/self/task, one per thread of this process on Linux, so a test can
// compare the count before and after.
int threadCount() { return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

// Counts stop() calls so a test can check whether, and how often, the scheduler stopped a worker.
struct FakeWorker final : PrecisionScheduleWorker {
    int stops = 0;
    void stop() override { ++stops; }
};

// A spawner whose workers start only when the test says so.
struct PendingSpawner {
    // Keeps the request, whose send port and delay the test reads, and the promise that the test
    // later resolves or fails.
    struct Spawn {
        PrecisionScheduleRequest request;
        std::shared_ptr<QPromise<std::shared_ptr<PrecisionScheduleWorker>>> promise;
    };
    std::vector<Spawn> spawns;

    // The lambda captures this, so the PendingSpawner must outlive every call of the spawner. Each
    // call starts its promise so the future reports running, records it, and returns the future
    // unresolved.
    PrecisionMetronomeScheduler::WorkerSpawner spawner() {
        return [this](const PrecisionScheduleRequest& request) {
            auto promise = std::make_shared<QPromise<std::shared_ptr<PrecisionScheduleWorker>>>();
            promise->start();
            spawns.push_back({request, promise});
            return promise->future();
        };
    }
};

// A zero delay must not run the callback inside schedule(). The extra 20 ms of loop turns catch a
// second run.
TEST(PrecisionMetronomeScheduler, ZeroDelayRunsOnALaterTurnOfTheLoopNotInsideSchedule) {
    PrecisionMetronomeScheduler scheduler;
    int runs = 0;
    scheduler.schedule([&] { ++runs; }, 0us);
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(runLoopUntil([&] { return runs > 0; }));
    runLoopFor(20ms);
    EXPECT_EQ(runs, 1);
}

TEST(PrecisionMetronomeScheduler, RunsEachTaskOnceInDeadlineOrderAndNeverEarly) {
    PrecisionMetronomeScheduler scheduler;
    const auto scheduledAt = Clock::now();
    struct Run {
        char name;
        Clock::duration after;
    };
    std::vector<Run> runs;
    // Each deadline counts from its own schedule() call, so a deadline that must come first lies 8 ms or more
    // before those of the tasks scheduled ahead of it: a slow build's calls cannot swap them.
    for (auto [name, delay] : std::vector<std::pair<char, std::chrono::microseconds>>{
             {'a', 45'000us}, {'b', 20'000us}, {'c', 30'000us}, {'d', 10'000us}, {'e', 150us}}) {
        scheduler.schedule([&runs, &scheduledAt, name] { runs.push_back({name, Clock::now() - scheduledAt}); }, delay);
    }
    ASSERT_TRUE(runLoopUntil([&] { return runs.size() == 5; }));
    // The extra 40 ms catch any task that runs twice.
    runLoopFor(40ms);
    ASSERT_EQ(runs.size(), 5u);
    const std::vector<std::pair<char, std::chrono::microseconds>> expected{
        {'e', 150us}, {'d', 10'000us}, {'b', 20'000us}, {'c', 30'000us}, {'a', 45'000us}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(runs[i].name, expected[i].first);
        // scheduledAt is taken before any schedule() call, so a task that waited its full delay
        // always shows at least that delay here.
        EXPECT_GE(runs[i].after, expected[i].second) << runs[i].name;
    }
}

TEST(PrecisionMetronomeScheduler, CancelledTaskNeverRunsWhetherCancelledBeforeDuringOrAfterThePost) {
    PrecisionMetronomeScheduler scheduler;
    int runs = 0;
    const auto count = [&] { ++runs; };

    // Cancels through the returned handle before the timing wait has begun.
    scheduler.schedule(count, 10ms)->cancel();  // before the wait

    const auto duringWait = scheduler.schedule(count, 40ms);
    // Cancels 10 ms into the 40 ms wait.
    runLoopFor(10ms);
    duringWait->cancel();

    const auto afterPost = scheduler.schedule(count, 1ms);
    blockUiThread(20ms);  // the timing thread posts while the loop is not turning
    afterPost->cancel();
    afterPost->cancel();  // a second cancel does nothing

    int controlRuns = 0;
    // The control deadline lies after every cancelled deadline, so runs still being 0 once it has
    // fired shows that none of them ran late.
    scheduler.schedule([&] { ++controlRuns; }, 60ms);
    ASSERT_TRUE(runLoopUntil([&] { return controlRuns == 1; }));
    EXPECT_EQ(runs, 0);
}

TEST(PrecisionMetronomeScheduler, CancelAfterTheCallbackRanDoesNothing) {
    PrecisionMetronomeScheduler scheduler;
    int runs = 0;
    const auto task = scheduler.schedule([&] { ++runs; }, 0us);
    ASSERT_TRUE(runLoopUntil([&] { return runs == 1; }));
    task->cancel();
    task->cancel();
    EXPECT_EQ(runs, 1);
}

// Tasks are reused: a later task must answer neither an old handle's cancel nor an old task's
// message that was still queued when it was cancelled.
TEST(PrecisionMetronomeScheduler, ReusedTaskIgnoresStaleHandlesAndStaleMessages) {
    PrecisionMetronomeScheduler scheduler;
    int staleRuns = 0;
    // This task has finished, so the scheduler may hand its task object to a later schedule().
    const auto ranHandle = scheduler.schedule([&] { ++staleRuns; }, 0us);
    ASSERT_TRUE(runLoopUntil([&] { return staleRuns == 1; }));
    {
        const auto queued = scheduler.schedule([&] { ++staleRuns; }, 1ms);
        blockUiThread(20ms);  // its message waits in the queue
        queued->cancel();
    }

    const auto scheduledAt = Clock::now();
    std::vector<Clock::duration> laterRuns;
    for (int i = 0; i < 3; ++i) scheduler.schedule([&] { laterRuns.push_back(Clock::now() - scheduledAt); }, 50ms);
    // If any of the three new tasks reused the old task, this stale cancel must not reach it. All
    // three must still run, and none before 50 ms.
    ranHandle->cancel();
    ASSERT_TRUE(runLoopUntil([&] { return laterRuns.size() == 3; }));
    for (const auto after : laterRuns) EXPECT_GE(after, 50ms);
    // A count of 1 shows that the message still queued for the cancelled task never ran its
    // callback.
    EXPECT_EQ(staleRuns, 1);
}

TEST(PrecisionMetronomeScheduler, TaskRunsWithoutTheCallerKeepingItsHandle) {
    PrecisionMetronomeScheduler scheduler;
    int runs = 0;
    { scheduler.schedule([&] { ++runs; }, 2ms); }
    EXPECT_TRUE(runLoopUntil([&] { return runs == 1; }));
}

TEST(PrecisionMetronomeScheduler, DestructionWithPendingTasksReturnsPromptlyAndNothingRunsAfterIt) {
    int runs = 0;
    auto scheduler = std::make_unique<PrecisionMetronomeScheduler>();
    const auto farAway = scheduler->schedule([&] { ++runs; }, 60s);
    scheduler->schedule([&] { ++runs; }, 1ms);
    scheduler->schedule([&] { ++runs; }, 1500us);
    blockUiThread(20ms);  // both near tasks are posted but not delivered

    const auto before = Clock::now();
    // Destroys the scheduler while the 60 s wait is pending and two posted messages sit in the
    // queue.
    scheduler.reset();
    EXPECT_LT(Clock::now() - before, 5s);  // far shorter than the pending 60 s wait

    // Turning the loop now would deliver those queued messages, so they must no longer reach their
    // callbacks.
    runLoopFor(20ms);
    farAway->cancel();  // a handle that outlives its scheduler stays harmless
    EXPECT_EQ(runs, 0);
}

TEST(PrecisionMetronomeScheduler, ManyScheduleAndCancelCyclesLeaveNoThreadBehind) {
    PrecisionMetronomeScheduler scheduler;
    const int threadsBefore = threadCount();
    int runs = 0;
    // Every third iteration (i % 3 == 0) uses a 0 µs delay and the rest 5000 µs, so both the
    // immediate path and the timed path are created and cancelled.
    for (int i = 0; i < 10'000; ++i) scheduler.schedule([&] { ++runs; }, std::chrono::microseconds(i % 3 == 0 ? 0 : 5'000))->cancel();
    runLoopFor(20ms);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(threadCount(), threadsBefore);

    // The scheduler must still run tasks after the cycles.
    scheduler.schedule([&] { ++runs; }, 0us);
    EXPECT_TRUE(runLoopUntil([&] { return runs == 1; }));
}

TEST(PrecisionMetronomeScheduler, CallbackErrorIsLoggedAndDoesNotReachTheEventLoop) {
    CapturingLogSink logs;
    PrecisionMetronomeScheduler scheduler;
    bool afterwards = false;
    // The thrown StateError must be caught and logged once as "Unhandled async error.". The later
    // task running shows the loop kept working.
    scheduler.schedule([] { throw StateError(QStringLiteral("boom")); }, 0us);
    scheduler.schedule([&] { afterwards = true; }, 2ms);
    ASSERT_TRUE(runLoopUntil([&] { return afterwards; }));
    EXPECT_EQ(logs.count(LogLevel::Severe, QStringLiteral("Unhandled async error.")), 1);
}

TEST(PrecisionMetronomeSchedulerSpawner, FailingAtOnceRunsTheCallbackAfterItsDelayThroughTheFallbackTimer) {
    CapturingLogSink logs;
    PrecisionMetronomeScheduler scheduler(
        [](const PrecisionScheduleRequest&) -> WorkerFuture { throw std::runtime_error("no threads left"); });
    const auto scheduledAt = Clock::now();
    std::vector<Clock::duration> runs;
    for (int i = 0; i < 4; ++i) scheduler.schedule([&] { runs.push_back(Clock::now() - scheduledAt); }, 30ms);

    // Even on the fallback path nothing runs inside schedule().
    EXPECT_TRUE(runs.empty());
    ASSERT_TRUE(runLoopUntil([&] { return runs.size() == 4; }));
    runLoopFor(20ms);
    ASSERT_EQ(runs.size(), 4u);
    for (const auto after : runs) EXPECT_GE(after, 30ms);
    // Four failures in a row log one line; the rest are held back.
    EXPECT_EQ(logs.count(LogLevel::Severe, kSyncFailure), 1);
    const auto records = logs.records();
    ASSERT_FALSE(records.empty());
    // The first record carries the scheduler's logger name and the thrown exception's message as
    // its error.
    EXPECT_EQ(records.front().loggerName, QStringLiteral("PrecisionMetronomeScheduler"));
    EXPECT_EQ(records.front().error, QStringLiteral("no threads left"));
}

TEST(PrecisionMetronomeSchedulerSpawner, FailingAtOnceThenCancelledNeverRuns) {
    PrecisionMetronomeScheduler scheduler(
        [](const PrecisionScheduleRequest&) -> WorkerFuture { throw std::runtime_error("no threads left"); });
    int runs = 0;
    // Fallback timers must honour cancel for both the zero and the nonzero delay.
    scheduler.schedule([&] { ++runs; }, 0us)->cancel();
    scheduler.schedule([&] { ++runs; }, 5ms)->cancel();
    runLoopFor(30ms);
    EXPECT_EQ(runs, 0);
}

TEST(PrecisionMetronomeSchedulerSpawner, FailingLaterLogsAndRunsTheCallbackOnce) {
    using Promise = QPromise<std::shared_ptr<PrecisionScheduleWorker>>;
    // Three ways a spawn future can end without a worker: an exception, a finish with no result,
    // and a cancellation.
    const std::vector<std::pair<const char*, std::function<void(Promise&)>>> failures{
        {"error", [](Promise& p) { p.setException(std::make_exception_ptr(IoError(QStringLiteral("spawn refused")))); p.finish(); }},
        {"no worker", [](Promise& p) { p.finish(); }},
        {"cancelled", [](Promise& p) { p.future().cancel(); p.finish(); }},
    };
    for (const auto& [name, fail] : failures) {
        SCOPED_TRACE(name);
        CapturingLogSink logs;
        PendingSpawner spawner;
        PrecisionMetronomeScheduler scheduler(spawner.spawner());
        int runs = 0;
        scheduler.schedule([&] { ++runs; }, 0us);
        // The spawner is called synchronously inside schedule().
        ASSERT_EQ(spawner.spawns.size(), 1u);
        runLoopFor(5ms);
        // While the worker future is pending, even a 0 µs callback waits for it.
        EXPECT_EQ(runs, 0);

        // Once the future fails, the callback runs exactly once through the fallback and
        // kAsyncFailure is logged once.
        fail(*spawner.spawns.front().promise);
        ASSERT_TRUE(runLoopUntil([&] { return runs == 1; }));
        runLoopFor(10ms);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(logs.count(LogLevel::Severe, kAsyncFailure), 1);
    }
}

TEST(PrecisionMetronomeSchedulerSpawner, WorkerArrivingAfterCancelIsStoppedAndItsMessageDropped) {
    PendingSpawner spawner;
    PrecisionMetronomeScheduler scheduler(spawner.spawner());
    int runs = 0;
    // Cancelled before the worker exists, so the worker is stopped only when its future resolves,
    // on a later loop turn.
    scheduler.schedule([&] { ++runs; }, 0us)->cancel();

    const auto worker = std::make_shared<FakeWorker>();
    auto& spawn = spawner.spawns.front();
    spawn.promise->addResult(worker);
    spawn.promise->finish();
    ASSERT_TRUE(runLoopUntil([&] { return worker->stops == 1; }));
    // A message through the cancelled task's port after the stop must be dropped.
    spawn.request.sendPort.send();
    runLoopFor(10ms);
    EXPECT_EQ(runs, 0);
}

TEST(PrecisionMetronomeSchedulerSpawner, WorkerMessageRunsTheCallbackAtMostOnce) {
    PendingSpawner spawner;
    PrecisionMetronomeScheduler scheduler(spawner.spawner());
    int runs = 0;
    const auto task = scheduler.schedule([&] { ++runs; }, 250us);
    auto& spawn = spawner.spawns.front();
    // The delay reaches the worker request as whole microseconds.
    EXPECT_EQ(spawn.request.delayMicroseconds, 250);
    const auto worker = std::make_shared<FakeWorker>();
    spawn.promise->addResult(worker);
    spawn.promise->finish();

    // Two sends from another thread, which is where a real worker would signal from. Only the
    // first may run the callback.
    std::thread([port = spawn.request.sendPort] {
        port.send();
        port.send();
    }).join();
    ASSERT_TRUE(runLoopUntil([&] { return runs == 1; }));
    runLoopFor(10ms);
    // A cancel after delivery must neither run anything nor stop the worker.
    task->cancel();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(worker->stops, 0);  // a worker that delivered is not stopped
}

TEST(PrecisionMetronomeSchedulerSpawner, WorkerArrivingAfterTheSchedulerIsGoneChangesNothing) {
    PendingSpawner spawner;
    int runs = 0;
    {
        PrecisionMetronomeScheduler scheduler(spawner.spawner());
        scheduler.schedule([&] { ++runs; }, 0us);
        scheduler.schedule([&] { ++runs; }, 0us);
    }
    // A late success and a late exception must neither run callbacks nor reach the destroyed
    // scheduler.
    spawner.spawns[0].promise->addResult(std::make_shared<FakeWorker>());
    spawner.spawns[0].promise->finish();
    spawner.spawns[1].promise->setException(std::make_exception_ptr(IoError(QStringLiteral("late"))));
    spawner.spawns[1].promise->finish();
    runLoopFor(10ms);
    EXPECT_EQ(runs, 0);
}

TEST(PrecisionMetronomeSchedulerSpawner, CancelStopsAKnownWorkerAtOnce) {
    PendingSpawner spawner;
    PrecisionMetronomeScheduler scheduler(spawner.spawner());
    const auto task = scheduler.schedule([] {}, 1s);
    const auto worker = std::make_shared<FakeWorker>();
    spawner.spawns.front().promise->addResult(worker);
    spawner.spawns.front().promise->finish();
    runLoopFor(10ms);  // the worker is attached on a later turn of the loop
    task->cancel();
    task->cancel();
    // A second cancel does not stop the worker again.
    EXPECT_EQ(worker->stops, 1);
}

}  // namespace
}  // namespace orvanta
