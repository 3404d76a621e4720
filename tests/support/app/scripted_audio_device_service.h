#pragma once

#include "core/audio/i_audio_device_service.h"
#include "core/errors/orvanta_error.h"

#include <QCoro/QCoroSignal>
#include <QObject>
#include <QStringList>

namespace orvanta::testing {

// Output devices as the test sets them (ids "1", "2", ... in the order of the names), after the
// system default. selectDevice records the id and answers with it, or with none when told to fail.
// QML reaches it as Fakes.devices.
class ScriptedAudioDeviceService final : public QObject, public IAudioDeviceService {
    Q_OBJECT
    Q_PROPERTY(QStringList selections READ selections NOTIFY changed)

public:
    Q_INVOKABLE void setDeviceNames(const QStringList& names) { names_ = names; }
    Q_INVOKABLE void setSelectFails(bool fails) { selectFails_ = fails; }
    // While held, a listing waits until releaseListing().
    Q_INVOKABLE void holdListing(bool hold) { holdListing_ = hold; }
    Q_INVOKABLE void releaseListing() { emit listingReleased(); }
    QStringList selections() const { return selections_; }

    QCoro::Task<std::vector<AudioOutputDevice>> listDevices() override {
        if (holdListing_) co_await qCoro(this, &ScriptedAudioDeviceService::listingReleased);
        std::vector<AudioOutputDevice> devices{AudioOutputDevice::systemDefault()};
        for (qsizetype i = 0; i < names_.size(); ++i) devices.push_back({QString::number(i + 1), names_.at(i), false});
        co_return devices;
    }
    QCoro::Task<std::optional<QString>> selectDevice(std::optional<QString> id) override {
        selections_.append(id.value_or(QStringLiteral("system-default")));
        emit changed();
        current_ = selectFails_ ? std::nullopt : id;
        co_return current_;
    }
    std::optional<QString> currentDeviceId() const override { return current_; }

signals:
    void changed();
    void listingReleased();

private:
    QStringList names_;
    bool holdListing_ = false;
    QStringList selections_;
    std::optional<QString> current_;
    bool selectFails_ = false;
};

}  // namespace orvanta::testing
