#pragma once

// How long a task takes on the UI loop and the longest stall of the loop meanwhile, for the
// benchmarks of work that must keep the UI responsive.

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace orvanta::bench {

struct UiLoopTiming {
    double totalMs = 0;
    double longestStallMs = 0;
};

inline QCoro::Task<void> guardedTask(QCoro::Task<void> task, std::exception_ptr& failure) {
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
}

// Runs task on the UI loop while a 1 ms timer notes the longest gap between its ticks; rethrows
// what the task ended with.
inline UiLoopTiming timeOnUiLoop(QCoro::Task<void> task) {
    QElapsedTimer clock;
    QTimer ticker;
    qint64 lastTick = 0, longest = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    std::exception_ptr error;
    clock.start();
    ticker.start(1);
    QCoro::waitFor(guardedTask(std::move(task), error));
    const qint64 total = clock.nsecsElapsed();
    longest = std::max(longest, total - lastTick);
    ticker.stop();
    if (error) std::rethrow_exception(error);
    return {total / 1e6, longest / 1e6};
}

}  // namespace orvanta::bench
