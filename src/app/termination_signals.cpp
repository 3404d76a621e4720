/*
 * Turns SIGTERM, SIGINT and SIGHUP into calls on the UI loop through a self-pipe. The handler
 * writes each signal's number as one byte, a socket notifier on the read end wakes the loop, and
 * drain() passes each byte to the callback. The pipe ends are file-scope state, so only one
 * instance may exist at a time.
 */
#include "app/termination_signals.h"

#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace orvanta {

namespace {

int pipeFds[2] = {-1, -1};
constexpr int handledSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onPosixSignal(int signal) {
    // errno is saved and restored because write() may change it under the code the signal
    // interrupted.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const auto written = ::write(pipeFds[1], &byte, 1);
    errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    // A read end at zero or above means another instance still owns the pipe.
    if (pipeFds[0] >= 0) throw StateError(QStringLiteral("Termination signals are already handled."));
    // Non-blocking ends keep a full pipe from stalling the handler, and let drain() stop at an
    // empty pipe instead of blocking.
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw IoError(QStringLiteral("Cannot create the signal pipe: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    struct sigaction action {};
    action.sa_handler = onPosixSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : handledSignals) ::sigaction(signal, &action, nullptr);
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::drain);
}

TerminationSignals::~TerminationSignals() {
    // The process is ending (its shut-down has answered): a late signal is ignored rather than left
    // to its default, which would kill the process mid-way and turn its exit 0 into a signal.
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    for (const int signal : handledSignals) ::sigaction(signal, &action, nullptr);
    delete notifier_;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    // Reset so that a later instance can be constructed.
    pipeFds[0] = pipeFds[1] = -1;
}

void TerminationSignals::drain() {
    unsigned char bytes[64];
    ssize_t count;
    while ((count = ::read(pipeFds[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) runGuarded([&] { onSignal_(bytes[i]); });
    }
}

}  // namespace orvanta
