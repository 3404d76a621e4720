/*
 * Tracks which output device the user chose, over the audio client and the audio engine. Listing
 * puts a system-default entry first, then each client device with its numeric id as a string.
 * Choosing an id switches through the client and keeps the previous device on failure. Choosing
 * none disposes and reinitialises the engine so it opens the system default. A lost device
 * reported by the client clears the stored id.
 */
#include "core/audio/soloud_audio_device_service.h"

#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"

namespace orvanta {
namespace {
const Logger log(QStringLiteral("SoLoudAudioDeviceService"));
}

SoLoudAudioDeviceService::SoLoudAudioDeviceService(std::shared_ptr<SoLoudClient> client,
                                                   std::shared_ptr<IAudioEngine> engine)
    : client_(std::move(client)), engine_(std::move(engine)) {
    // Subscribed for the whole life of the service, so a loss clears the stored id whenever it
    // happens.
    deviceLostSubscription_ = client_->playbackDeviceLost().subscribe(
        [this](const SoLoudPlaybackDevice& device) { onDeviceLost(device); });
}

QCoro::Task<std::vector<AudioOutputDevice>> SoLoudAudioDeviceService::listDevices() {
    // The default entry comes first and stays even when listing fails.
    std::vector<AudioOutputDevice> devices{AudioOutputDevice::systemDefault()};
    try {
        for (const auto& device : client_->listPlaybackDevices()) {
            // Ids become decimal strings, which switchToDevice() parses back; only the first entry
            // stands for the default.
            devices.push_back({QString::number(device.id), device.name, false});
        }
    } catch (const std::exception& error) {
        log.log(LogLevel::Warning, QStringLiteral("Failed to list playback devices."), errorText(error),
                StackTrace::capture());
        co_return std::vector<AudioOutputDevice>{AudioOutputDevice::systemDefault()};
    }
    co_return devices;
}

QCoro::Task<std::optional<QString>> SoLoudAudioDeviceService::selectDevice(std::optional<QString> id) {
    if (id) {
        // On failure currentDeviceId_ is left as it was, so the previous device is returned.
        if (switchToDevice(*id)) currentDeviceId_ = id;
        co_return std::optional<QString>(currentDeviceId_);  // a copy: co_return of a member would move from it
    }
    std::exception_ptr failure;
    try {
        co_await switchToSystemDefault();
        // Cleared only once the reinit succeeded; on failure the recovery below clears it.
        currentDeviceId_.reset();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        log.severe(QStringLiteral("Failed to switch audio device."), failure);
        std::exception_ptr recoveryFailure;
        try {
            // One more dispose and initialize; if that fails too, the error goes to the caller
            // after the id is cleared.
            co_await engine_->dispose();
            co_await engine_->initialize();
        } catch (...) {
            recoveryFailure = std::current_exception();
        }
        // Either way the previous device is no longer in use.
        currentDeviceId_.reset();
        // No output runs now: the caller (the settings screen) shows why, rather than a device
        // that does not play.
        if (recoveryFailure) std::rethrow_exception(recoveryFailure);
    }
    co_return std::optional<QString>(currentDeviceId_);  // a copy: co_return of a member would move from it
}

QCoro::Task<void> SoLoudAudioDeviceService::switchToSystemDefault() {
    log.info(QStringLiteral("Switching to System Default via engine reinit."));
    co_await engine_->dispose();
    co_await engine_->initialize();
    log.info(QStringLiteral("Engine reinitialized on OS default device."));
}

bool SoLoudAudioDeviceService::switchToDevice(const QString& id) {
    bool parsed = false;
    // Base 10 only: an id that is not a decimal number is refused before any listing.
    const int deviceId = id.toInt(&parsed, 10);
    if (!parsed) {
        log.warning(QStringLiteral("Invalid device ID: %1").arg(id));
        return false;
    }
    std::optional<SoLoudPlaybackDevice> target;
    try {
        // Matched against a fresh listing, so an id no longer present is refused without touching
        // the output.
        for (const auto& device : client_->listPlaybackDevices()) {
            if (device.id == deviceId) {
                target = device;
                break;
            }
        }
    } catch (const std::exception& error) {
        log.warning(QStringLiteral("Failed to switch audio device."), error);
        return false;
    }
    if (!target) {
        log.warning(QStringLiteral("Device with ID %1 not found.").arg(id));
        return false;
    }
    log.info(QStringLiteral("Switching audio output to: %1 (ID: %2)").arg(target->name).arg(target->id));
    try {
        client_->changeDevice(*target);
    } catch (const std::exception& error) {
        // The client keeps the previous device when the new one cannot open.
        log.warning(QStringLiteral("Failed to switch audio device."), error);
        return false;
    }
    log.info(QStringLiteral("Audio output switched to: %1.").arg(target->name));
    return true;
}

void SoLoudAudioDeviceService::onDeviceLost(const SoLoudPlaybackDevice& device) {
    log.warning(QStringLiteral("Audio output device %1 (ID: %2) was lost; playing on the system default.")
                    .arg(device.name)
                    .arg(device.id));
    // No id means the system default, which is where the output plays after the loss.
    currentDeviceId_.reset();
}

}  // namespace orvanta
