/*
 * Tests StreamController, which broadcasts values, errors and an end signal to every subscribed
 * listener. subscribe returns a Subscription handle that cancels the listener when it is cancelled
 * or destroyed. After close, further adds are ignored, and a listener that subscribes then
 * receives the end at once.
 */
#include "core/async/stream.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvanta;

TEST(StreamController, DeliversValuesErrorsAndEndToEveryListener) {
    StreamController<int> controller;
    std::vector<int> a, b;
    int errors = 0, ends = 0;
    auto first = controller.stream().subscribe([&](int v) { a.push_back(v); }, [&](auto) { ++errors; }, [&] { ++ends; });
    auto second = controller.stream().subscribe([&](int v) { b.push_back(v); }, [&](auto) { ++errors; }, [&] { ++ends; });
    // The error between the two values is passed to every listener and does not end the stream, so
    // value 2 still arrives.
    controller.add(1);
    controller.addError(std::make_exception_ptr(std::runtime_error("x")));
    controller.add(2);
    controller.close();
    // Added after close, so no listener receives it.
    controller.add(3);
    EXPECT_EQ(a, (std::vector<int>{1, 2}));
    EXPECT_EQ(b, (std::vector<int>{1, 2}));
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(ends, 2);
}

TEST(StreamController, CancellingOneListenerLeavesTheOthers) {
    StreamController<int> controller;
    std::vector<int> a, b;
    auto first = controller.stream().subscribe([&](int v) { a.push_back(v); });
    {
        auto second = controller.stream().subscribe([&](int v) { b.push_back(v); });
        controller.add(1);
    }
    controller.add(2);
    EXPECT_EQ(a, (std::vector<int>{1, 2}));
    EXPECT_EQ(b, (std::vector<int>{1}));
    EXPECT_EQ(controller.listenerCount(), 1u);
}

TEST(StreamController, ListenerCancelledDuringDeliveryGetsNoFurtherCallback) {
    StreamController<int> controller;
    Subscription second;
    std::vector<int> b;
    // The first listener cancels the second while value 1 is being delivered; the second must then
    // miss that value and every later one.
    auto first = controller.stream().subscribe([&](int) { second.cancel(); });
    // Assigned after the first listener captured it by reference, so the cancel reaches this
    // subscription.
    second = controller.stream().subscribe([&](int v) { b.push_back(v); });
    controller.add(1);
    controller.add(2);
    EXPECT_TRUE(b.empty());
}

TEST(StreamController, SubscribingAfterCloseEndsAtOnce) {
    StreamController<int> controller;
    controller.close();
    bool ended = false;
    // Subscribing to a closed stream calls the end callback right away and returns an inactive
    // subscription.
    auto sub = controller.stream().subscribe([](int) {}, {}, [&] { ended = true; });
    EXPECT_TRUE(ended);
    EXPECT_FALSE(sub.isActive());
}
