#pragma once

#include "core/async/subscription.h"
#include "core/audio/i_audio_device_service.h"
#include "core/audio/i_audio_engine.h"
#include "core/audio/soloud_client.h"

#include <memory>

namespace orvanta {

// The desktop's device service over the audio client. A device that cannot be used keeps
// the one in use; a device lost while playing leaves the output on the system default.
class SoLoudAudioDeviceService final : public IAudioDeviceService {
public:
    SoLoudAudioDeviceService(std::shared_ptr<SoLoudClient> client, std::shared_ptr<IAudioEngine> engine);

    QCoro::Task<std::vector<AudioOutputDevice>> listDevices() override;
    QCoro::Task<std::optional<QString>> selectDevice(std::optional<QString> id) override;
    std::optional<QString> currentDeviceId() const override { return currentDeviceId_; }

private:
    QCoro::Task<void> switchToSystemDefault();
    // Whether the output now plays on that device.
    bool switchToDevice(const QString& id);
    void onDeviceLost(const SoLoudPlaybackDevice& device);

    std::shared_ptr<SoLoudClient> client_;
    std::shared_ptr<IAudioEngine> engine_;
    std::optional<QString> currentDeviceId_;
    Subscription deviceLostSubscription_;
};

}  // namespace orvanta
