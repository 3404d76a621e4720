/*
 * Tests QtUiScheduler, which runs callbacks on the Qt event loop after a delay, and
 * VirtualUiScheduler, whose clock moves only when advance is called. schedule returns a handle
 * whose cancel stops the callback. With the Qt scheduler, callbacks run only while the loop is
 * turned, thrown exceptions don't escape, and pending callbacks are dropped when the scheduler is
 * destroyed. The virtual scheduler runs due callbacks in time order, with ties kept in scheduling
 * order.
 */
#include "core/async/qt_ui_scheduler.h"
#include "support/virtual_ui_scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

using namespace orvanta;
using namespace std::chrono_literals;

namespace {

// Turns the event loop for a fixed span, so that a callback which should not run has time to show
// up.
void spinFor(std::chrono::milliseconds span) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < span.count()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Turns the loop until `done` holds; the bound only stops a hang (a busy machine fires timers late).
void spinUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

TEST(QtUiScheduler, RunsOnTheLoopAfterTheDelayNeverInsideSchedule) {
    QtUiScheduler scheduler;
    int runs = 0;
    const auto start = scheduler.now();
    // -1 marks "not run yet"; any real run time is zero or more.
    std::chrono::milliseconds ranAt{-1};
    scheduler.schedule(0ms, [&] { ++runs; });
    scheduler.schedule(30ms, [&] { ranAt = scheduler.now() - start; });
    // Even a zero delay does not run the callback inside schedule.
    EXPECT_EQ(runs, 0);
    spinUntil([&] { return ranAt.count() >= 0; });
    EXPECT_EQ(runs, 1);
    EXPECT_GE(ranAt.count(), 30);
}

TEST(QtUiScheduler, CancelledAndThrowingCallbacksNeitherRunNorEscape) {
    QtUiScheduler scheduler;
    int runs = 0;
    auto cancelled = scheduler.schedule(5ms, [&] { ++runs; });
    cancelled->cancel();
    // A second cancel has no further effect.
    cancelled->cancel();
    scheduler.schedule(5ms, [] { throw std::runtime_error("boom"); });
    scheduler.schedule(10ms, [&] { ++runs; });
    spinUntil([&] { return runs > 0; });  // the later timer ran, so both earlier ones were due
    // A further 20 ms gives the cancelled callback a chance to run if it were still armed.
    spinFor(20ms);
    EXPECT_EQ(runs, 1);
}

TEST(QtUiScheduler, TimersPendingAtDestructionNeverRun) {
    int runs = 0;
    {
        QtUiScheduler scheduler;
        scheduler.schedule(0ms, [&] { ++runs; });
    }
    // The zero-delay timer was due, but the scheduler was destroyed before the loop turned, so it
    // must not fire.
    spinFor(20ms);
    EXPECT_EQ(runs, 0);
}

TEST(VirtualUiScheduler, RunsDueCallbacksInTimeThenSchedulingOrder) {
    orvanta::testing::VirtualUiScheduler scheduler;
    std::string order;
    scheduler.schedule(20ms, [&] { order += "c"; });
    scheduler.schedule(10ms, [&] { order += "a"; });
    scheduler.schedule(10ms, [&] {
        order += "b";
        scheduler.schedule(5ms, [&] { order += "n"; });  // due at 15 ms, inside this advance
    });
    auto dropped = scheduler.schedule(12ms, [&] { order += "x"; });
    dropped->cancel();
    // At 9 ms nothing is due yet.
    scheduler.advance(9ms);
    EXPECT_EQ(order, "");
    scheduler.advance(11ms);
    // The second advance reaches 20 ms: "a" and "b" are due at 10 ms in scheduling order, "n" was
    // scheduled by "b" for 15 ms, "c" runs at 20 ms, and the cancelled "x" never runs.
    EXPECT_EQ(order, "abnc");
    EXPECT_EQ(scheduler.now(), 20ms);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}
