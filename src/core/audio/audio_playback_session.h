#pragma once

#include "core/domain/enum_names.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace orvanta {

// Why the operating system interrupted our playback. Every interruption is reported as this one reason.
enum class AudioInterruptionReason { externalInterruption };

template <>
struct EnumNames<AudioInterruptionReason> {
    static constexpr std::string_view typeName = "AudioInterruptionReason";
    static constexpr std::array<std::string_view, 1> names{"externalInterruption"};
};

// Called with began = true when another application or the system takes the audio output away.
using AudioInterruptionCallback = std::function<void(bool began, AudioInterruptionReason reason)>;

// The operating system's audio session for our playback: configured and activated when the audio
// engine starts, deactivated when it is disposed, and the source of interruption reports.
class AudioPlaybackSession {
public:
    virtual ~AudioPlaybackSession() = default;

    // Configures the session for music playback and starts listening for interruptions.
    virtual QCoro::Task<void> configureForPlayback() = 0;
    virtual QCoro::Task<void> activate() = 0;
    virtual QCoro::Task<void> deactivate() = 0;

    // Replaces the interruption callback; an empty function clears it.
    virtual void setOnInterruption(AudioInterruptionCallback callback) = 0;
    virtual bool hasOnInterruption() const = 0;
};

}  // namespace orvanta
