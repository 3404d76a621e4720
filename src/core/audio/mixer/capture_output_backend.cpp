/*
 * A render thread wakes at fixed absolute deadlines, asks the callback for one buffer each time,
 * and writes the result into the shared Recording until it is full. open starts the thread and
 * close stops and joins it. Because open closes first, at most one thread runs.
 */
#include "core/audio/mixer/capture_output_backend.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>

namespace orvanta::mixer {

namespace {

std::int64_t monotonicNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void sleepUntil(std::int64_t nanos) {
#ifdef _WIN32
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(nanos)));
#else
    // steady_clock is CLOCK_MONOTONIC here; an absolute deadline keeps errors from adding up.
    const timespec deadline{static_cast<time_t>(nanos / 1'000'000'000), static_cast<long>(nanos % 1'000'000'000)};
    // A signal interrupts the sleep with EINTR, and the same absolute deadline is slept for again.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
#endif
}

}  // namespace

CaptureOutputBackend::CaptureOutputBackend(std::size_t capacityFrames, double ppm)
    : recording_(std::make_shared<Recording>(capacityFrames)), ppm_(ppm) {}

CaptureOutputBackend::~CaptureOutputBackend() { close(); }

std::int64_t CaptureOutputBackend::nowNanos() const { return monotonicNanos(); }

void CaptureOutputBackend::open(const std::optional<QString>&, int sampleRate, int bufferFrames,
                                RenderCallback& callback) {
    close();
    stopping_.store(false);
    // The thread holds the callback by reference, so the callback must outlive close. The device
    // name is ignored.
    thread_ = std::thread([this, &callback, sampleRate, bufferFrames] { run(callback, sampleRate, bufferFrames); });
}

void CaptureOutputBackend::close() {
    if (!thread_.joinable()) return;
    stopping_.store(true);
    thread_.join();
}

void CaptureOutputBackend::run(RenderCallback& callback, int sampleRate, int bufferFrames) {
    Recording& recording = *recording_;
    std::vector<float> scratch(2 * static_cast<std::size_t>(bufferFrames));
    // This is the number of nanoseconds per buffer, shortened when the clock runs fast. For
    // example, 512 frames at 48000 Hz is about 10666667 ns, and ppm 100 divides that by 1.0001.
    const double period = bufferFrames * 1e9 / sampleRate / (1.0 + ppm_ * 1e-6);
    const std::int64_t start = monotonicNanos();
    for (std::uint64_t block = 0; !stopping_.load(std::memory_order_relaxed); ++block) {
        // Deadlines come from the start time and the block index, so a late wake-up does not shift
        // later blocks.
        sleepUntil(start + static_cast<std::int64_t>(static_cast<double>(block) * period));
        const std::size_t filled = recording.frames.load(std::memory_order_relaxed);
        // With capacity 1000 and a buffer of 512, the second block would need 2048 floats of 2000.
        // That block and all later ones render into scratch, and only blocks keeps counting.
        const bool keep = 2 * (filled + static_cast<std::size_t>(bufferFrames)) <= recording.samples.size();
        float* out = keep ? recording.samples.data() + 2 * filled : scratch.data();
        const std::int64_t before = monotonicNanos();
        if (block == 0) recording.firstCallbackNanos.store(before);
        callback.render(out, bufferFrames, before);
        const std::int64_t spent = monotonicNanos() - before;
        recording.renderNanos.fetch_add(spent, std::memory_order_relaxed);
        if (spent > recording.worstRenderNanos.load(std::memory_order_relaxed))
            recording.worstRenderNanos.store(spent, std::memory_order_relaxed);
        recording.blocks.fetch_add(1, std::memory_order_relaxed);
        // The release store pairs with the acquire in kept(), so a reader sees these samples
        // written.
        if (keep) recording.frames.store(filled + static_cast<std::size_t>(bufferFrames), std::memory_order_release);
    }
}

}  // namespace orvanta::mixer
