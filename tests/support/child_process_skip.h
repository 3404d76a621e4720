#pragma once

#include <gtest/gtest.h>

// Qt starts a child process with a clone that shares this process's memory. The thread
// sanitizer runs its own after-fork bookkeeping in that child as well, on the very state of the
// thread that started it, which then loses sight of its own locks: from the first child process
// on it reports races on correctly locked data (and sees less of real ones). Tests that start a
// child process skip under it; they run in every other build.
#if defined(__SANITIZE_THREAD__)
#define SKIP_WITH_CHILD_PROCESS() GTEST_SKIP() << "child processes are not supported under the thread sanitizer"
#else
#define SKIP_WITH_CHILD_PROCESS() (void)0
#endif
