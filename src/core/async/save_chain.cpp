#include "core/async/save_chain.h"

#include "core/async/async_guard.h"

#include <utility>

namespace orvanta {

struct SaveChain::State {
    struct Job {
        Save save;
        FailureHandler onFailure;
    };
    // Resumes a drain() once the job count it waits for has ended.
    struct Waiter {
        std::uint64_t until;
        std::coroutine_handle<> handle;
    };

    std::deque<Job> queue;
    bool running = false;
    std::uint64_t queued = 0;  // jobs ever queued
    std::uint64_t ended = 0;   // jobs ever ended
    std::vector<Waiter> waiters;

    void wakeWaiters() {
        std::vector<std::coroutine_handle<>> ready;
        std::erase_if(waiters, [&](const Waiter& w) {
            if (w.until > ended) return false;
            ready.push_back(w.handle);
            return true;
        });
        for (auto handle : ready) handle.resume();
    }
};

SaveChain::SaveChain() : state_(std::make_shared<State>()) {}

// The saves not started yet go with their owner, whose objects they reach; the running one ends
// on its own (the loop holds the state) and starts nothing after it.
SaveChain::~SaveChain() { state_->queue.clear(); }

void SaveChain::enqueue(Save save, FailureHandler onFailure) {
    state_->queue.push_back({std::move(save), std::move(onFailure)});
    ++state_->queued;
    if (!state_->running) {
        state_->running = true;
        spawnGuarded(run(state_));
    }
}

struct SaveChain::DrainAwaiter {
    std::shared_ptr<State> state;
    std::uint64_t until;
    bool await_ready() const noexcept { return state->ended >= until; }
    void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back({until, handle}); }
    void await_resume() const noexcept {}
};

QCoro::Task<void> SaveChain::drain() {
    DrainAwaiter awaiter{state_, state_->queued};
    co_await awaiter;
}

bool SaveChain::isIdle() const { return state_->ended == state_->queued; }

std::size_t SaveChain::pendingCount() const { return static_cast<std::size_t>(state_->queued - state_->ended); }

QCoro::Task<void> SaveChain::run(std::shared_ptr<State> state) {
    while (!state->queue.empty()) {
        State::Job job = std::move(state->queue.front());
        state->queue.pop_front();
        try {
            co_await job.save();
        } catch (...) {
            if (job.onFailure) {
                const auto error = std::current_exception();
                runGuarded([&] { job.onFailure(error); });
            }
        }
        ++state->ended;
        state->wakeWaiters();
    }
    state->running = false;
}

}  // namespace orvanta
