#include "core/async/loop_wake_up.h"
#include "core/async/worker_jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace orvanta {
namespace {

using std::chrono::milliseconds;

// Hands `work` to a worker thread and runs `then` on this loop when it is done, as
// runOnWorker and the audio client's decode do.
template <typename Then>
void handOver(std::function<void()> work, Then then) {
    const LoopWakeUp wakeUp(std::move(then));
    std::thread([work = std::move(work), wakeUp] {
        work();
        wakeUp.notify();
    }).detach();
}

TEST(WorkerJobs, SettleRunsEveryContinuationIncludingTheJobsTheyStart) {
    std::vector<int> order;
    handOver([] {},
             [&] {
                 order.push_back(1);
                 handOver([] {}, [&] { order.push_back(3); });
             });
    handOver([] {}, [&] { order.push_back(2); });
    EXPECT_EQ(WorkerJobs::outstanding(), 2u);
    EXPECT_TRUE(order.empty());  // nothing comes back without the loop

    EXPECT_TRUE(WorkerJobs::settle(std::chrono::seconds(30)));
    ASSERT_EQ(order.size(), 3u);
    // The chained job comes back after the one that started it; the second independent job
    // may come back at any point, as its thread is scheduled.
    EXPECT_LT(std::find(order.begin(), order.end(), 1), std::find(order.begin(), order.end(), 3));
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(WorkerJobs::outstanding(), 0u);
    EXPECT_TRUE(WorkerJobs::settle(milliseconds(0)));  // nothing out: at once
}

TEST(WorkerJobs, SettleGivesUpOnAJobThatDoesNotComeBackAndItStillHandsBackLater) {
    auto release = std::make_shared<std::promise<void>>();
    bool ran = false;
    handOver([held = release->get_future().share()] { held.wait(); }, [&] { ran = true; });

    EXPECT_FALSE(WorkerJobs::settle(milliseconds(50)));
    EXPECT_FALSE(ran);
    EXPECT_EQ(WorkerJobs::outstanding(), 1u);

    release->set_value();
    EXPECT_TRUE(WorkerJobs::settle(std::chrono::seconds(30)));
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace orvanta
