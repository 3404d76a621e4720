#include "core/click/timing_thread_priority.h"

#include "core/logging/logger.h"

#include <atomic>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvanta {

namespace {

constexpr int kRaisedNice = -10;

// On Linux a nice value set for a thread id applies to that thread alone.
bool lowerNiceValue() {
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    if (::setpriority(PRIO_PROCESS, thread, kRaisedNice) == 0) return true;
    // Without the privilege, the soft nice limit may still allow a smaller step (20 - limit).
    rlimit limit{};
    if (::getrlimit(RLIMIT_NICE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
    const int allowed = 20 - static_cast<int>(limit.rlim_cur);
    return allowed < 0 && ::setpriority(PRIO_PROCESS, thread, allowed) == 0;
}

}  // namespace

TimingThreadPriority raiseCurrentThreadPriority() {
    sched_param realtime{};
    realtime.sched_priority = ::sched_get_priority_min(SCHED_FIFO);
    if (realtime.sched_priority >= 0 && ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &realtime) == 0) {
        return TimingThreadPriority::realtime;
    }
    if (lowerNiceValue()) return TimingThreadPriority::raised;

    static std::atomic<bool> reported{false};
    if (!reported.exchange(true)) {
        static const Logger log(QStringLiteral("PrecisionMetronomeScheduler"));
        log.info(QStringLiteral("Timing thread runs at normal priority; a higher one was refused."));
    }
    return TimingThreadPriority::normal;
}

}  // namespace orvanta
