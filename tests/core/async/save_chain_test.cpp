/*
 * Tests SaveChain, which runs queued save tasks one at a time in the order they were enqueued.
 * enqueue takes a factory that creates the task and a failure callback. A failed save is reported
 * to that callback and the next save still starts. drain waits for the saves queued before it.
 * Destroying the chain lets the running save finish but starts no queued save. gatedSave logs its
 * start and end and can be held on a ManualLatch, so a test controls exactly when each save
 * finishes.
 */
#include "core/async/save_chain.h"

#include "core/audio/fakes/manual_latch.h"
#include "core/errors/orvanta_error.h"
#include "support/await_task.h"
#include "support/temp_dir.h"

#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

namespace orvanta {
namespace {

using testing::awaitTask;
using Gate = testing::ManualLatch;


// Logs its start, waits on the gate if one is given, then either throws IoError, which skips the
// end entry, or logs its end.
QCoro::Task<void> gatedSave(std::shared_ptr<QStringList> log, QString name, Gate* gate, bool fails) {
    log->append("start " + name);
    if (gate) co_await *gate;
    if (fails) throw IoError("failed " + name);
    log->append("end " + name);
}

TEST(SaveChain, RunsOneAtATimeInOrderAndAFailureNeverBlocksTheRest) {
    auto log = std::make_shared<QStringList>();
    Gate first, second;
    first.close();
    second.close();
    SaveChain chain;
    QStringList failures;
    const auto onFailure = [&](std::exception_ptr e) { failures.append(errorText(e)); };
    chain.enqueue([&] { return gatedSave(log, "a", &first, false); }, onFailure);
    chain.enqueue([&] { return gatedSave(log, "b", &second, true); }, onFailure);
    chain.enqueue([&] { return gatedSave(log, "c", nullptr, false); }, onFailure);
    // The first save starts inside enqueue; the other two wait. pendingCount counts the running
    // save as well, so it is 3.
    EXPECT_EQ(*log, (QStringList{"start a"}));
    EXPECT_EQ(chain.pendingCount(), 3u);
    first.open();
    // Opening the gate resumes "a" and starts "b" before open returns, with no event loop turn in
    // between.
    EXPECT_EQ(*log, (QStringList{"start a", "end a", "start b"}));
    second.open();
    EXPECT_EQ(*log, (QStringList{"start a", "end a", "start b", "start c", "end c"}));
    // Only the failure of "b" goes to the callback, with the thrown message, and "c" still ran
    // after it.
    EXPECT_EQ(failures, (QStringList{"failed b"}));
    EXPECT_TRUE(chain.isIdle());
}

TEST(SaveChain, DrainWaitsForWhatWasQueuedBeforeIt) {
    auto log = std::make_shared<QStringList>();
    Gate gate;
    gate.close();
    SaveChain chain;
    // Draining an idle chain completes at once.
    awaitTask(chain.drain());  // idle: at once
    chain.enqueue([&] { return gatedSave(log, "a", &gate, false); }, {});
    bool drained = false;
    auto waiting = [&]() -> QCoro::Task<void> {
        co_await chain.drain();
        drained = true;
    };
    auto task = waiting();
    chain.enqueue([&] { return gatedSave(log, "b", nullptr, false); }, {});
    EXPECT_FALSE(drained);
    // The gate is opened from the event loop so that it opens only while awaitTask is turning the
    // loop for the drain.
    QTimer::singleShot(0, [&] { gate.open(); });
    awaitTask(std::move(task));
    EXPECT_TRUE(drained);
    EXPECT_EQ(*log, (QStringList{"start a", "end a", "start b", "end b"}));
}

TEST(SaveChain, ASaveThatThrowsBeforeItsTaskStartsIsReportedToo) {
    SaveChain chain;
    int failures = 0;
    // The factory throws before it returns any task; that error must still reach the failure
    // callback.
    chain.enqueue([]() -> QCoro::Task<void> { throw StateError("no task"); }, [&](std::exception_ptr) { ++failures; });
    awaitTask(chain.drain());
    EXPECT_EQ(failures, 1);
}

TEST(SaveChain, AChainDestroyedMidSaveLetsTheRunningSaveEndAndStartsNoQueuedOne) {
    auto log = std::make_shared<QStringList>();
    Gate gate;
    gate.close();
    auto chain = std::make_unique<SaveChain>();
    chain->enqueue([log, &gate] { return gatedSave(log, "a", &gate, false); }, {});
    chain->enqueue([log] { return gatedSave(log, "b", nullptr, false); }, {});
    chain.reset();  // the owner goes while "a" runs; "b" would reach what it owned
    gate.open();
    // Only "a" ran; "b" was never started after the chain was gone.
    EXPECT_EQ(*log, (QStringList{"start a", "end a"}));
}

}  // namespace
}  // namespace orvanta
