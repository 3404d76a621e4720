#pragma once

#include "core/audio/i_audio_device_service.h"

namespace orvanta {

// For platforms whose output follows the system: only the system default, never a switch.
class StubAudioDeviceService final : public IAudioDeviceService {
public:
    QCoro::Task<std::vector<AudioOutputDevice>> listDevices() override {
        co_return std::vector<AudioOutputDevice>{AudioOutputDevice::systemDefault()};
    }
    QCoro::Task<std::optional<QString>> selectDevice(std::optional<QString>) override { co_return std::nullopt; }
    std::optional<QString> currentDeviceId() const override { return std::nullopt; }
};

}  // namespace orvanta
