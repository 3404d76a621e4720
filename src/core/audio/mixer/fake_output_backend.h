#pragma once

#include "core/audio/mixer/output_backend.h"

#include <atomic>
#include <memory>
#include <set>
#include <vector>

namespace orvanta::mixer {

// A backend with a virtual clock for exact-frame tests: nothing plays until the test
// renders blocks, and time moves only when the test moves it. Each rendered block is
// called at the current virtual time, which then advances by one buffer's duration
// (rounded up to whole nanoseconds, so the interpolated clock reaches the next block's
// first frame exactly). The test keeps a Control to drive a backend the mixer owns.
class FakeOutputBackend final : public OutputBackend {
public:
    struct Control {
        std::vector<OutputDeviceInfo> devices{{"Fake Speakers", true}, {"Fake Headphones", false}};
        std::set<QString> failingDevices;  // opening these throws IoError
        bool failDefault = false;          // opening the default throws IoError
        std::optional<QString> openDevice;  // the device open now, "" for the default
        bool lost = false;
        int opens = 0;
        std::atomic<std::int64_t> nanos{0};
        std::vector<float> captured;  // every rendered frame, interleaved stereo
        RenderCallback* callback = nullptr;
        int bufferFrames = 512;
        int sampleRate = 44100;

        // Renders count blocks (nothing when no device is open) and returns the first
        // captured frame index of the first of them.
        std::size_t renderBlocks(int count);
        void advanceNanos(std::int64_t nanos) { this->nanos.fetch_add(nanos); }
        std::int64_t blockNanos() const;
        std::size_t capturedFrames() const { return captured.size() / 2; }
        float left(std::size_t frame) const { return captured[2 * frame]; }
        float right(std::size_t frame) const { return captured[2 * frame + 1]; }
    };

    explicit FakeOutputBackend(std::shared_ptr<Control> control = std::make_shared<Control>())
        : control_(std::move(control)) {}
    const std::shared_ptr<Control>& control() const { return control_; }

    std::vector<OutputDeviceInfo> devices() override { return control_->devices; }
    void open(const std::optional<QString>& deviceName, int sampleRate, int bufferFrames,
              RenderCallback& callback) override;
    void close() override;
    bool deviceLost() override { return control_->lost; }
    std::int64_t nowNanos() const override { return control_->nanos.load(); }
    int callbackLeadAllowanceFrames() const override { return 0; }

private:
    std::shared_ptr<Control> control_;
};

}  // namespace orvanta::mixer
