#pragma once

#include <QCoro/QCoroTask>

#include <deque>
#include <exception>
#include <functional>
#include <memory>

namespace orvanta {

// Runs saves one at a time, in the order they were appended; a failed save goes to its handler
// and never blocks the next one. Callers never wait for a save; shut-down awaits drain().
class MetronomeSaveChain {
public:
    using Step = std::function<QCoro::Task<void>()>;
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    MetronomeSaveChain();
    ~MetronomeSaveChain();

    void enqueue(Step step, ErrorHandler onError);
    // Completes once every step appended so far has run.
    QCoro::Task<void> drain();
    bool isIdle() const;

private:
    struct State;
    static QCoro::Task<void> run(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

}  // namespace orvanta
