#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace orvanta {

// Runs saves one at a time in the order they were queued, on the UI loop. A save starts when every
// save queued before it has ended; one that fails is reported to its failure handler and never holds
// up the ones after it. drain() waits until everything queued so far has ended, which is what a
// shut-down awaits before the process exits.
//
//   chain_.enqueue([repo, snapshot] { return repo->save(snapshot); },
//                  [](std::exception_ptr e) { log.warning("Failed to persist mixer settings.", e); });
class SaveChain {
public:
    using Save = std::function<QCoro::Task<void>()>;
    using FailureHandler = std::function<void(std::exception_ptr)>;

    SaveChain();
    ~SaveChain();
    SaveChain(const SaveChain&) = delete;
    SaveChain& operator=(const SaveChain&) = delete;

    void enqueue(Save save, FailureHandler onFailure);
    // Completes once every save queued before the call has ended (at once when none is waiting).
    QCoro::Task<void> drain();

    bool isIdle() const;
    // Saves queued and not ended yet, the running one included.
    std::size_t pendingCount() const;

private:
    struct State;
    struct DrainAwaiter;
    static QCoro::Task<void> run(std::shared_ptr<State> state);

    // Shared with the running loop, so a chain destroyed mid-save leaves it nothing dangling.
    std::shared_ptr<State> state_;
};

}  // namespace orvanta
