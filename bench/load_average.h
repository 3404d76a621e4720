#pragma once

#include <cstdio>
#include <cstdlib>

// The machine's load beside the absolute figures of a benchmark: times measured on a busy
// machine are only comparable with their load.
inline void printLoadAverage() {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) < 1) return;
    std::printf("metric load_average_1min %.2f load\n", load[0]);
    std::printf("metric load_average_5min %.2f load\n", load[1]);
    std::fflush(stdout);
}
