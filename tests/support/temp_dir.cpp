/*
 * Wraps QTemporaryDir and throws if the folder cannot be made. Two helpers spin a nested
 * QEventLoop so that queued Qt work runs inside a test.
 */
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <stdexcept>

namespace orvanta::testing {

TempDir::TempDir() {
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
}

bool runLoopUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    if (condition()) return true;
    QEventLoop loop;
    QTimer poll;
    // The condition is polled every 1 ms, and the loop quits as soon as it holds.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition()) loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
}

void runLoopFor(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace orvanta::testing
