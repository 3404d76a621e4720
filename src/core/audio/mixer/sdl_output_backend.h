#pragma once

#include "core/audio/mixer/output_backend.h"

#include <cstdint>

namespace orvanta::mixer {

// The real output: SDL2's audio device with its callback API (44,100 Hz stereo float,
// SDL converting when the device wants something else).
class SdlOutputBackend final : public OutputBackend {
public:
    SdlOutputBackend();
    ~SdlOutputBackend() override;
    SdlOutputBackend(const SdlOutputBackend&) = delete;
    SdlOutputBackend& operator=(const SdlOutputBackend&) = delete;

    std::vector<OutputDeviceInfo> devices() override;
    void open(const std::optional<QString>& deviceName, int sampleRate, int bufferFrames,
              RenderCallback& callback) override;
    void close() override;
    bool deviceLost() override;
    std::int64_t nowNanos() const override;
    // Drivers such as PulseAudio may ask for buffers in bursts.
    int callbackLeadAllowanceFrames() const override { return 512; }

private:
    static void fill(void* userData, std::uint8_t* stream, int length);

    bool audioInitialised_ = false;
    std::uint32_t device_ = 0;
    RenderCallback* callback_ = nullptr;
};

}  // namespace orvanta::mixer
