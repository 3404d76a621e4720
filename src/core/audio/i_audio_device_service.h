#pragma once

#include <QString>
#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

namespace orvanta {

// A playback device; the system default has no id.
struct AudioOutputDevice {
    std::optional<QString> id;
    QString name;
    bool isSystemDefault = false;

    static AudioOutputDevice systemDefault() { return {std::nullopt, QStringLiteral("System Default"), true}; }
    friend bool operator==(const AudioOutputDevice&, const AudioOutputDevice&) = default;
};

// Lists the machine's playback devices and switches the output.
class IAudioDeviceService {
public:
    virtual ~IAudioDeviceService() = default;
    // The system default first.
    virtual QCoro::Task<std::vector<AudioOutputDevice>> listDevices() = 0;
    // Switches to the device with that id (none: the system default); returns the id now in force.
    // Fails only when no output could be started at all, the current id then being none.
    virtual QCoro::Task<std::optional<QString>> selectDevice(std::optional<QString> id) = 0;
    // The id last returned by selectDevice; none is the system default.
    virtual std::optional<QString> currentDeviceId() const = 0;
};

}  // namespace orvanta
