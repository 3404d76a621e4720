#pragma once

#include "core/click/metronome_click_output.h"
#include "core/click/metronome_run_clock.h"
#include "core/click/metronome_scheduler.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvanta::testing {

// A run clock the test moves by hand.
class FakeRunClock final : public MetronomeRunClock {
public:
    void start() override { ++starts; }
    void stop() override { ++stops; }
    void reset() override {
        ++resets;
        now = std::chrono::microseconds::zero();
    }
    std::chrono::microseconds elapsed() const override { return now; }

    std::chrono::microseconds now{0};
    int starts = 0;
    int stops = 0;
    int resets = 0;
};

// A scheduler that only records requests; the test fires them, moving the clock to each due time.
class FakeScheduler final : public MetronomeScheduler {
public:
    struct Request {
        std::function<void()> callback;
        std::chrono::microseconds delay;
        std::chrono::microseconds dueAt;  // clock time at scheduling + delay
        bool cancelled = false;
        bool ran = false;
    };

    explicit FakeScheduler(std::shared_ptr<FakeRunClock> clock) : clock_(std::move(clock)) {}

    std::shared_ptr<MetronomeScheduledTask> schedule(std::function<void()> callback,
                                                     std::chrono::microseconds delay) override {
        requests.push_back(std::make_shared<Request>(Request{std::move(callback), delay, clock_->now + delay}));
        return std::make_shared<Task>(requests.back());
    }

    // Requests neither run nor cancelled.
    std::vector<std::shared_ptr<Request>> pending() const {
        std::vector<std::shared_ptr<Request>> open;
        for (const auto& r : requests)
            if (!r->cancelled && !r->ran) open.push_back(r);
        return open;
    }

    // Runs the one pending request `late` after its due time; false when nothing is pending.
    bool fire(std::chrono::microseconds late = std::chrono::microseconds::zero()) {
        const auto open = pending();
        if (open.size() != 1) return false;
        const auto& request = open.front();
        clock_->now = std::max(clock_->now, request->dueAt + late);
        request->ran = true;
        request->callback();
        return true;
    }

    std::vector<std::shared_ptr<Request>> requests;

private:
    struct Task final : MetronomeScheduledTask {
        explicit Task(std::shared_ptr<Request> request) : request(std::move(request)) {}
        void cancel() override { request->cancelled = true; }
        std::shared_ptr<Request> request;
    };
    std::shared_ptr<FakeRunClock> clock_;
};

// Records each call as one letter: H, N, L, S (subdivision). Throws on every call while failWith is set.
class RecordingClickOutput final : public MetronomeClickOutput {
public:
    void playHighBeat() override { record('H'); }
    void playNormalBeat() override { record('N'); }
    void playLowBeat() override { record('L'); }
    void playSubdivisionPulse() override { record('S'); }

    std::string calls;
    std::optional<std::string> failWith;
    std::function<void()> onCall;

private:
    void record(char kind) {
        calls.push_back(kind);
        if (onCall) onCall();
        if (failWith) throw std::runtime_error(*failWith);
    }
};

}  // namespace orvanta::testing
