#include "core/async/worker_jobs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace orvanta {

namespace {
// Per thread: a job's continuation runs on the loop of the thread that handed it over.
thread_local std::size_t jobsOut = 0;
thread_local QEventLoop* settling = nullptr;
}  // namespace

void WorkerJobs::handedOver() { ++jobsOut; }

void WorkerJobs::handedBack() {
    if (jobsOut > 0) --jobsOut;
    if (jobsOut == 0 && settling) settling->quit();
}

std::size_t WorkerJobs::outstanding() { return jobsOut; }

bool WorkerJobs::settle(std::chrono::milliseconds timeout) {
    if (jobsOut == 0 || settling) return jobsOut == 0;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeout);
    settling = &loop;
    loop.exec();
    settling = nullptr;
    // The hand-backs' own objects (and whatever their continuations released) go now, not at
    // a loop turn that may not come.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return jobsOut == 0;
}

}  // namespace orvanta
