#pragma once

#include "core/logging/logger.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <utility>

namespace orvanta {

// The logger and message for errors that reach the edge of an asynchronous callback.
const Logger& asyncErrorLogger();
inline QString unhandledAsyncErrorMessage() { return QStringLiteral("Unhandled async error."); }

// Logs an error that reached the UI loop's edge at SEVERE "Unhandled async error.".
void logUnhandledAsyncError(std::exception_ptr error);

// Runs fn and keeps every exception from escaping into the event loop.
template <typename Fn>
void runGuarded(Fn&& fn) noexcept {
    try {
        std::forward<Fn>(fn)();
    } catch (...) {
        logUnhandledAsyncError(std::current_exception());
    }
}

// Queues fn onto the thread of context (the UI loop for a UI object); dropped if context is gone.
template <typename Fn>
void postTo(QObject* context, Fn&& fn) {
    QMetaObject::invokeMethod(
        context, [f = std::forward<Fn>(fn)]() mutable { runGuarded(f); }, Qt::QueuedConnection);
}

// Starts a task without waiting for it; an error it ends with is logged, never lost.
void spawnGuarded(QCoro::Task<void> task);

}  // namespace orvanta
