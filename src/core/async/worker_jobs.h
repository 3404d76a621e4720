#pragma once

#include <chrono>
#include <cstddef>

namespace orvanta {

// Work handed to another thread whose continuation waits on this thread's event loop (a file
// deletion, a preference write, a decode). A loop that stops while such work is out would leave
// its continuation suspended for good, with everything its coroutine holds; so whoever ends a
// loop for good (the application's exit, a test run's end) settles the work first.
class WorkerJobs {
public:
    // On the loop's thread: one job handed over, and one job's continuation done.
    static void handedOver();
    static void handedBack();

    // Jobs of this thread still out.
    static std::size_t outstanding();

    // Runs this thread's loop until every job handed over has come back and its continuation
    // has run (also jobs those continuations start), or until the timeout; then deletes what
    // was left for deletion. With nothing out it returns at once, touching no event. True when
    // none is left out.
    static bool settle(std::chrono::milliseconds timeout);
};

}  // namespace orvanta
