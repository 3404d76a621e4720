#pragma once

#include "core/errors/orvanta_error.h"

#include <QObject>

#ifndef Q_OS_WIN
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#endif

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace orvanta {

namespace detail {

// What a worker hands back: its value or its error, guarded by a std::mutex.
template <typename Result>
struct WorkerState {
    std::mutex mutex;
    std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> value{};
    std::exception_ptr error;
};

// Resumes a coroutine on the awaiting thread's event loop once a worker thread calls notify().
// On POSIX the wake-up is a byte through a pipe watched by a QSocketNotifier: nothing made by
// the worker crosses into the loop, and the thread sanitizer sees the pipe as the hand-over
// (it cannot see the locking inside Qt's event queue or thread pool).
class LoopWakeUp {
public:
    explicit LoopWakeUp(std::coroutine_handle<> waiter) {
#ifdef Q_OS_WIN
        context_ = new QObject;
        waiter_ = waiter;
#else
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw IoError(QStringLiteral("Could not start a worker: no pipe."));
        writeFd_ = fds[1];
        const int readFd = fds[0];
        auto* notifier = new QSocketNotifier(readFd, QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, readFd, waiter] {
            char byte = 0;
            [[maybe_unused]] const auto got = ::read(readFd, &byte, 1);
            notifier->setEnabled(false);
            notifier->deleteLater();
            ::close(readFd);
            waiter.resume();
        });
#endif
    }

    // Called once, on the worker thread, after the result is stored.
    void notify() const {
#ifdef Q_OS_WIN
        QMetaObject::invokeMethod(
            context_, [context = context_, waiter = waiter_] { delete context; waiter.resume(); }, Qt::QueuedConnection);
#else
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(writeFd_, &byte, 1);
        ::close(writeFd_);
#endif
    }

private:
#ifdef Q_OS_WIN
    QObject* context_ = nullptr;
    std::coroutine_handle<> waiter_;
#else
    int writeFd_ = -1;
#endif
};

template <typename Result, typename Fn>
class WorkerAwaiter {
public:
    explicit WorkerAwaiter(Fn fn) : fn_(std::move(fn)), state_(std::make_shared<WorkerState<Result>>()) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> waiter) {
        LoopWakeUp wakeUp(waiter);
        std::thread([fn = std::move(fn_), state = state_, wakeUp]() mutable {
            // The work and this thread's share of the state end before the wake-up, so that
            // nothing of them is touched after the loop has taken the result.
            run(std::move(fn), std::move(state));
            wakeUp.notify();
        }).detach();
    }

    Result await_resume() {
        std::lock_guard lock(state_->mutex);
        if (state_->error) std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<Result>) return std::move(*state_->value);
    }

private:
    static void run(Fn fn, std::shared_ptr<WorkerState<Result>> state) {
        try {
            if constexpr (std::is_void_v<Result>) {
                fn();
                std::lock_guard lock(state->mutex);
                state->value = true;
            } else {
                Result result = fn();
                std::lock_guard lock(state->mutex);
                state->value.emplace(std::move(result));
            }
        } catch (...) {
            std::lock_guard lock(state->mutex);
            state->error = std::current_exception();
        }
    }

    Fn fn_;
    std::shared_ptr<WorkerState<Result>> state_;
};

}  // namespace detail

// co_await runOnWorker(fn): runs fn on a short-lived worker thread and resumes the awaiting
// coroutine on its own loop with the result, or rethrows there exactly what fn threw. fn gets
// its own copies of everything it needs and must not touch objects of the loop's thread.
//
// It gives an awaiter, not a task: gcc 12 mishandles a lambda taken by value as a coroutine
// parameter.
template <typename Fn>
auto runOnWorker(Fn fn) {
    return detail::WorkerAwaiter<std::invoke_result_t<Fn&>, Fn>(std::move(fn));
}

}  // namespace orvanta
