// When does the click engine ask for each click, against the grid it should keep?
//
// A recording click output stores the monotonic time and the kind of every call. The expected time of
// pulse k is the time of pulse 0 plus the sum of the rounded intervals of pulses 0..k-1, computed here
// from the configurations on their own. Per scenario it prints the median, p99 and max of |error|, the
// last error (drift), also in samples at 44,100 Hz, the CPU use of the threads other than the UI
// thread (the timing thread) and the heap allocations per pulse in steady state (every thread, from the
// ninth pulse to the stop, the benchmark's own set-up excluded). It fails only when a click is missing,
// extra or of the wrong kind.
//
// The steady and fastest scenarios run a second time with the timing thread at normal priority
// ("_normal_priority"), so the gain of the raised priority is read within one run.
//
// Usage: orvanta_bench_click_timing [--seconds N]   (N shortens every scenario; fractions allowed)
// With CLICK_TIMING_TRACE=1 in the environment, every pulse's error is printed to standard error.

#include "allocation_counter.h"
#include "click_scenarios.h"
#include "load_average.h"
#include "core/click/metronome_click_engine.h"
#include "core/click/precision_metronome_scheduler.h"
#include "core/click/timing_thread_priority.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>


namespace {

using namespace orvanta;
using Clock = std::chrono::steady_clock;
using Config = MetronomeClickEngineConfig;

constexpr double kSamplesPerMs = 44.1;
constexpr std::size_t kWarmUpPulses = 8;  // allocations are counted from the pulse after these

struct Call {
    Clock::time_point at;
    char kind;
};

class RecordingOutput final : public MetronomeClickOutput {
public:
    explicit RecordingOutput(std::size_t capacity) { calls.reserve(capacity); }
    void playHighBeat() override { calls.push_back({Clock::now(), 'H'}); }
    void playNormalBeat() override { calls.push_back({Clock::now(), 'N'}); }
    void playLowBeat() override { calls.push_back({Clock::now(), 'L'}); }
    void playSubdivisionPulse() override { calls.push_back({Clock::now(), 'S'}); }
    std::vector<Call> calls;
};

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void busyFor(std::chrono::milliseconds duration) {
    const auto until = Clock::now() + duration;
    while (Clock::now() < until) {
    }
}

double percentile(std::vector<double> sorted, double p) {
    if (sorted.empty()) return 0;
    const auto index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size()))) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

void printMs(const std::string& name, double ms) {
    std::printf("metric %s %.4f ms\n", name.c_str(), ms);
    std::printf("metric %s_samples %.2f samples\n", name.c_str(), ms * kSamplesPerMs);
}

// Runs one scenario; false when the clicks are not exactly the expected ones.
bool run(const bench::ClickScenario& scenario, double secondsCap,
         PrecisionMetronomeScheduler::TimingPriority priority = PrecisionMetronomeScheduler::TimingPriority::raised) {
    const double seconds = secondsCap > 0 ? std::min(secondsCap, scenario.seconds) : scenario.seconds;
    const auto expected = bench::expectedPulses(scenario.bars, scenario.repeatLast, std::llround(seconds * 1e6));
    std::string expectedKinds;
    std::vector<long long> expectedDue;
    for (const auto& p : expected) {
        if (p.kind == '-') continue;
        expectedKinds.push_back(p.kind);
        expectedDue.push_back(p.dueMicros);
    }

    const auto output = std::make_shared<RecordingOutput>(expected.size() + 16);
    MetronomeClickEngine engine(output, std::make_shared<PrecisionMetronomeScheduler>(priority));
    QEventLoop loop;
    std::size_t ticks = 0;
    std::optional<Clock::time_point> stallEnd;

    QTimer load;
    load.setTimerType(Qt::PreciseTimer);
    QObject::connect(&load, &QTimer::timeout, [] { busyFor(std::chrono::milliseconds(6)); });
    if (scenario.loadUiThread) load.start(16);

    std::size_t countedPulses = 0;
    bench::resetAllocationCount();
    const auto onTick = [&](const MetronomeBeatTick&) {
        ++ticks;
        if (ticks == kWarmUpPulses) bench::countAllocations(true);  // the steady part of the run
        if (ticks > kWarmUpPulses) ++countedPulses;
        if (ticks == expected.size()) {
            bench::countAllocations(false);
            engine.stop();
            QTimer::singleShot(50, &loop, &QEventLoop::quit);  // watch for a click after the stop
            return;
        }
        // One 30 ms stall of the UI thread, beginning 15 ms before a pulse is due.
        if (scenario.loadUiThread && ticks == expected.size() / 2 && expected.size() >= 6) {
            const long long untilNext = expected[ticks].dueMicros - expected[ticks - 1].dueMicros;
            if (untilNext > 20'000) {
                const bool counting = bench::countingAllocations();
                bench::countAllocations(false);  // the stall's timer is ours
                QTimer::singleShot(std::chrono::milliseconds(untilNext / 1000 - 15), Qt::PreciseTimer, [&] {
                    busyFor(std::chrono::milliseconds(30));
                    stallEnd = Clock::now();
                });
                bench::countAllocations(counting);
            }
        }
    };

    const double cpuStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer wall;
    wall.start();
    std::optional<std::vector<Config>> sequence;
    if (scenario.bars.size() > 1) sequence = scenario.bars;
    engine.start(scenario.bars.front(), {.configSequence = sequence, .onTick = onTick});
    if (engine.isRunning()) loop.exec();
    bench::countAllocations(false);
    load.stop();
    const double wallSeconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    const double otherThreadsCpu =
        cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart;

    std::string kinds;
    for (const auto& call : output->calls) kinds.push_back(call.kind);
    const std::string& n = scenario.name;
    std::printf("metric %s_pulses %zu count\n", n.c_str(), expected.size());
    std::printf("metric %s_clicks %zu count\n", n.c_str(), output->calls.size());
    if (kinds != expectedKinds || ticks != expected.size()) {
        std::fprintf(stderr, "%s: expected %zu clicks and %zu ticks, got %zu clicks and %zu ticks%s\n", n.c_str(),
                     expectedKinds.size(), expected.size(), kinds.size(), ticks,
                     kinds.size() == expectedKinds.size() ? " of the wrong kinds" : "");
        return false;
    }

    std::vector<double> absErrors;
    double lastError = 0;
    std::optional<double> afterStallError;
    int seenAfterStall = 0;
    const auto t0 = output->calls.front().at;
    for (std::size_t k = 0; k < output->calls.size(); ++k) {
        const double actualMs = std::chrono::duration<double, std::milli>(output->calls[k].at - t0).count();
        const double error = actualMs - static_cast<double>(expectedDue[k]) / 1000.0;
        absErrors.push_back(std::abs(error));
        if (std::getenv("CLICK_TIMING_TRACE")) std::fprintf(stderr, "%s %zu %.3f\n", n.c_str(), k, error);
        lastError = error;
        if (stallEnd && output->calls[k].at >= *stallEnd && ++seenAfterStall == 2) afterStallError = error;
    }
    std::sort(absErrors.begin(), absErrors.end());
    printMs(n + "_median_error", percentile(absErrors, 0.5));
    printMs(n + "_p99_error", percentile(absErrors, 0.99));
    printMs(n + "_max_error", absErrors.back());
    printMs(n + "_last_error", lastError);
    if (afterStallError) printMs(n + "_second_pulse_after_stall_error", *afterStallError);
    std::printf("metric %s_timing_thread_cpu %.2f percent\n", n.c_str(), 100.0 * otherThreadsCpu / wallSeconds);
    if (countedPulses > 0) {
        std::printf("metric %s_heap_allocations_per_pulse %.2f count\n", n.c_str(),
                    static_cast<double>(bench::allocationCount()) / static_cast<double>(countedPulses));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure shows as soon as its scenario ends
    const auto cap = bench::parseSecondsCap(argc, argv);
    if (!cap) return 2;
    const double secondsCap = *cap;
    printLoadAverage();
    const auto scenarios = bench::clickScenarios();
    bool allRight = true;
    // What the timing thread is granted when it asks: 2 real-time, 1 a lower nice value, 0 refused.
    TimingThreadPriority granted = TimingThreadPriority::normal;
    std::thread([&granted] { granted = raiseCurrentThreadPriority(); }).join();
    std::printf("metric timing_thread_priority_level %d level\n", granted == TimingThreadPriority::realtime ? 2
                                                                 : granted == TimingThreadPriority::raised ? 1
                                                                                                           : 0);
    for (const auto& scenario : scenarios) allRight = run(scenario, secondsCap) && allRight;
    // The same pulses with the timing thread left at normal priority, for the ratio within this run.
    for (auto scenario : scenarios) {
        if (scenario.loadUiThread || scenario.bars.size() > 1) continue;
        scenario.name += "_normal_priority";
        allRight = run(scenario, secondsCap, PrecisionMetronomeScheduler::TimingPriority::normal) && allRight;
    }
    printLoadAverage();
    return allRight ? 0 : 1;
}
