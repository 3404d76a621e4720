/*
 * Backs the Audio Device section. The constructor reads the current device key and starts a
 * listing; select switches the device through the service. Both results update the section's
 * fields and then emit changed. An absent device id maps to systemDefaultKey, so the list and the
 * selection are compared by key.
 */
#include "features/settings/audio_device_section_model.h"

#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"

#include <QPointer>
#include <QVariantMap>

namespace orvanta {

namespace {

const Logger log("AudioDeviceSection");

}  // namespace

AudioDeviceSectionModel::AudioDeviceSectionModel(IAudioDeviceService& devices, std::function<void()> afterSelect,
                                                 QObject* parent)
    : QObject(parent), service_(devices), afterSelect_(std::move(afterSelect)),
      selectedKey_(keyOf(devices.currentDeviceId())) {
    refresh();
}

QVariantList AudioDeviceSectionModel::devices() const {
    QVariantList list;
    for (const auto& device : devices_) {
        list.push_back(QVariantMap{{QStringLiteral("key"), keyOf(device.id)}, {QStringLiteral("name"), device.name}});
    }
    return list;
}

int AudioDeviceSectionModel::currentIndex() const {
    for (std::size_t i = 0; i < devices_.size(); ++i) {
        // A key that the list lacks falls back to the first entry.
        if (keyOf(devices_[i].id) == selectedKey_) return static_cast<int>(i);
    }
    return devices_.empty() ? -1 : 0;
}

void AudioDeviceSectionModel::refresh() { spawnGuarded(load()); }

void AudioDeviceSectionModel::select(int index) {
    // Indexes out of range, including -1, are ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= devices_.size()) return;
    spawnGuarded(selectDevice(devices_[static_cast<std::size_t>(index)].id));
}

QCoro::Task<void> AudioDeviceSectionModel::load() {
    QPointer<AudioDeviceSectionModel> self(this);
    loading_ = true;
    emit changed();
    auto listed = co_await service_.listDevices();
    // If the model was destroyed during the listing, the result is dropped and nothing else is
    // touched.
    if (!self) co_return;
    devices_ = std::move(listed);
    loading_ = false;
    emit changed();
}

QCoro::Task<void> AudioDeviceSectionModel::selectDevice(std::optional<QString> id) {
    QPointer<AudioDeviceSectionModel> self(this);
    // The engine needs its handler again even when the section is gone by the time the switch ends.
    const auto afterSelect = afterSelect_;
    std::optional<QString> inForce;
    QString failure;
    try {
        inForce = co_await service_.selectDevice(std::move(id));
    } catch (const std::exception& error) {
        // The switch left no output: the service now reports what is in force (none).
        failure = orvanta::errorText(error);
        log.warning(QStringLiteral("Failed to switch audio device."), error);
    }
    // afterSelect runs before the self check and uses the copy taken above, so it runs even when
    // the switch fails or the model is gone.
    if (afterSelect) afterSelect();
    if (!self) co_return;
    // After a failure, the key comes from the service's current device, not from the requested id.
    selectedKey_ = failure.isEmpty() ? keyOf(inForce) : keyOf(service_.currentDeviceId());
    errorText_ = failure;
    emit changed();
}

}  // namespace orvanta
