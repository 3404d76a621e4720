#pragma once

#include "core/audio/mixer/output_backend.h"

#include <atomic>
#include <memory>
#include <span>
#include <thread>
#include <vector>

namespace orvanta::mixer {

// A backend that stands for a sound card with a perfect clock: its own thread pulls one
// buffer at each absolute deadline on the monotonic clock and keeps what it got, so a
// frame index in the recording is a time. The clock can run fast or slow by some parts
// per million. For benchmarks and timing tests.
class CaptureOutputBackend final : public OutputBackend {
public:
    // Written by the capture thread, readable from any thread while it runs.
    struct Recording {
        explicit Recording(std::size_t capacityFrames) : samples(2 * capacityFrames) {}
        std::vector<float> samples;                // interleaved stereo, the first frames pulled
        std::atomic<std::size_t> frames{0};        // how many of them are filled
        std::atomic<std::uint64_t> blocks{0};      // every block pulled, kept or not
        std::atomic<std::int64_t> renderNanos{0};  // time spent in the callback in total
        std::atomic<std::int64_t> worstRenderNanos{0};
        std::atomic<std::int64_t> firstCallbackNanos{-1};

        std::span<const float> kept() const { return {samples.data(), 2 * frames.load(std::memory_order_acquire)}; }
    };

    // ppm > 0: the clock runs fast (buffers come that much sooner than nominal).
    explicit CaptureOutputBackend(std::size_t capacityFrames, double ppm = 0.0);
    ~CaptureOutputBackend() override;

    const std::shared_ptr<Recording>& recording() const { return recording_; }

    std::vector<OutputDeviceInfo> devices() override { return {{"Capture", true}}; }
    void open(const std::optional<QString>& deviceName, int sampleRate, int bufferFrames,
              RenderCallback& callback) override;
    void close() override;
    std::int64_t nowNanos() const override;
    int callbackLeadAllowanceFrames() const override { return 0; }

private:
    void run(RenderCallback& callback, int sampleRate, int bufferFrames);

    std::shared_ptr<Recording> recording_;
    double ppm_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace orvanta::mixer
