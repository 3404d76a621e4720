#include "core/async/worker_jobs.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>

// Every test binary runs on a Qt core application, so tests can run the UI loop,
// post events and await tasks with QCoro::waitFor.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Work a test left on a worker (a file deletion, a decode) hands back before the loop ends.
    orvanta::WorkerJobs::settle(std::chrono::seconds(5));
    return result;
}
