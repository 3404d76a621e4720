#pragma once

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

// What the benchmarks print and check: "metric <name> <value> <unit>" lines (flushed, so a run cut
// short still shows what it measured), wrong results counted for the exit code, elapsed time and
// percentiles of samples.
namespace orvanta::bench {

inline int failures = 0;

inline void metric(const QString& name, double value, const char* unit) {
    std::printf("metric %s %.3f %s\n", name.toUtf8().constData(), value, unit);
    std::fflush(stdout);
}

// A wrong result is reported on stderr and fails the run, never a slow one.
inline void check(bool ok, const QString& what) {
    if (ok) return;
    std::fprintf(stderr, "wrong result: %s\n", what.toUtf8().constData());
    ++failures;
}

inline int exitCode() { return failures == 0 ? 0 : 1; }

inline double msSince(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

// The sample at rank round(p · (n − 1)) in ascending order; 0 without samples.
inline double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

}  // namespace orvanta::bench
