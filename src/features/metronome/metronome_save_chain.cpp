/*
 * Runs queued asynchronous steps one after another. enqueue appends a step with its error handler
 * and starts run only when no loop is active; run pops and awaits steps until the queue is empty;
 * drain suspends callers until then. run and drain each hold the one shared State through a
 * shared_ptr, so it stays alive while they are suspended even if the chain is gone.
 */
#include "features/metronome/metronome_save_chain.h"

#include "core/async/async_guard.h"

#include <coroutine>
#include <vector>

namespace orvanta {

struct MetronomeSaveChain::State {
    std::deque<std::pair<Step, ErrorHandler>> queue;
    bool running = false;
    std::vector<std::coroutine_handle<>> drainWaiters;

    void wakeDrainers() {
        auto waiters = std::exchange(drainWaiters, {});
        for (auto waiter : waiters) waiter.resume();
    }
};

MetronomeSaveChain::MetronomeSaveChain() : state_(std::make_shared<State>()) {}

MetronomeSaveChain::~MetronomeSaveChain() = default;

void MetronomeSaveChain::enqueue(Step step, ErrorHandler onError) {
    state_->queue.emplace_back(std::move(step), std::move(onError));
    // A loop that is already running picks up the new step, because it checks the queue again
    // after each step.
    if (state_->running) return;
    state_->running = true;
    spawnGuarded(run(state_));
}

QCoro::Task<void> MetronomeSaveChain::run(std::shared_ptr<State> state) {
    while (!state->queue.empty()) {
        auto [step, onError] = std::move(state->queue.front());
        state->queue.pop_front();
        try {
            co_await step();
        } catch (...) {
            if (onError) onError(std::current_exception());
        }
    }
    // running is cleared before waking drainers, so a drainer resumed here sees the chain idle.
    state->running = false;
    state->wakeDrainers();
}

bool MetronomeSaveChain::isIdle() const { return !state_->running; }

QCoro::Task<void> MetronomeSaveChain::drain() {
    struct Awaiter {
        State* state;
        bool await_ready() const noexcept { return !state->running; }
        void await_suspend(std::coroutine_handle<> waiter) { state->drainWaiters.push_back(waiter); }
        void await_resume() const noexcept {}
    };
    auto keep = state_;
    co_await Awaiter{keep.get()};
}

}  // namespace orvanta
