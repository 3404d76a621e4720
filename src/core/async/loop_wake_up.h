#pragma once

#include "core/async/worker_jobs.h"
#include "core/errors/orvanta_error.h"

#include <QObject>

#ifndef Q_OS_WIN
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#endif

#include <functional>
#include <utility>

namespace orvanta {

// Runs a continuation on the event loop of the thread that made it once a worker thread calls
// notify(). On POSIX the wake-up is a byte through a pipe watched by a QSocketNotifier: nothing
// made by the worker crosses into the loop, and the thread sanitizer sees the pipe as the
// hand-over (it cannot see the locking inside Qt's event queue or thread pool). The job counts
// as out with WorkerJobs from here until its continuation has run, so a loop's end can wait
// for it.
class LoopWakeUp {
public:
    template <typename Continuation>
    explicit LoopWakeUp(Continuation continuation) {
        auto wake = [continuation = std::move(continuation)]() mutable {
            continuation();
            WorkerJobs::handedBack();
        };
#ifdef Q_OS_WIN
        context_ = new QObject;
        wake_ = [context = context_, wake = std::move(wake)]() mutable {
            QMetaObject::invokeMethod(
                context, [context, wake = std::move(wake)]() mutable {
                    delete context;
                    wake();
                }, Qt::QueuedConnection);
        };
#else
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw IoError(QStringLiteral("Could not start a worker: no pipe."));
        writeFd_ = fds[1];
        const int readFd = fds[0];
        auto* notifier = new QSocketNotifier(readFd, QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                         [notifier, readFd, wake = std::move(wake)]() mutable {
                             char byte = 0;
                             [[maybe_unused]] const auto got = ::read(readFd, &byte, 1);
                             notifier->setEnabled(false);
                             notifier->deleteLater();
                             ::close(readFd);
                             wake();
                         });
#endif
        WorkerJobs::handedOver();
    }

    // Called once, on the worker thread, after the result is stored.
    void notify() const {
#ifdef Q_OS_WIN
        wake_();
#else
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(writeFd_, &byte, 1);
        ::close(writeFd_);
#endif
    }

private:
#ifdef Q_OS_WIN
    QObject* context_ = nullptr;
    std::function<void()> wake_;
#else
    int writeFd_ = -1;
#endif
};

}  // namespace orvanta
