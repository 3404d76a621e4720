#pragma once

#include "core/audio/i_audio_device_service.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>

#include <functional>
#include <vector>

namespace orvanta {

// The settings screen's Audio Device section: the device list, the selected key (a device id, or
// "system-default") and a loading flag. Made when the section is created, gone with it; work that
// finishes after that changes nothing.
class AudioDeviceSectionModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList devices READ devices NOTIFY changed)  // {key, name} per device
    Q_PROPERTY(QString selectedKey READ selectedKey NOTIFY changed)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // The last failed switch's text; empty after a switch that worked.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    static inline const QString systemDefaultKey = QStringLiteral("system-default");

    // afterSelect runs after every switch (switching to the system default restarts the engine,
    // which must then take its interruption handler again).
    AudioDeviceSectionModel(IAudioDeviceService& devices, std::function<void()> afterSelect,
                            QObject* parent = nullptr);

    QVariantList devices() const;
    const QString& selectedKey() const { return selectedKey_; }
    // The listed device the key names, else the first one (the system default); -1 when empty.
    int currentIndex() const;
    bool loading() const { return loading_; }
    const QString& errorText() const { return errorText_; }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void select(int index);

    QCoro::Task<void> load();
    QCoro::Task<void> selectDevice(std::optional<QString> id);

signals:
    void changed();

private:
    static QString keyOf(const std::optional<QString>& id) { return id.value_or(systemDefaultKey); }

    IAudioDeviceService& service_;
    std::function<void()> afterSelect_;
    std::vector<AudioOutputDevice> devices_;
    QString selectedKey_;
    bool loading_ = true;
    QString errorText_;
};

}  // namespace orvanta
