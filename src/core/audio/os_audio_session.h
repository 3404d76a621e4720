#pragma once

#include "core/async/stream.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace orvanta {

// One interruption event as the operating system's audio session reports it.
struct OsAudioSessionInterruption {
    QString type;  // the platform's own name of the interruption type
    friend bool operator==(const OsAudioSessionInterruption&, const OsAudioSessionInterruption&) = default;
};

// The platform's audio session, as thin as the platform offers it.
class OsAudioSession {
public:
    virtual ~OsAudioSession() = default;
    // Music playback: on phones the category and attributes for media; nothing to set on the desktop.
    virtual QCoro::Task<void> configureForMusicPlayback() = 0;
    virtual QCoro::Task<void> setActive(bool active) = 0;
    virtual Stream<OsAudioSessionInterruption> interruptions() = 0;
};

// The desktop has no shared audio session: activation has no effect and no interruption ever arrives.
class DesktopOsAudioSession final : public OsAudioSession {
public:
    QCoro::Task<void> configureForMusicPlayback() override { co_return; }
    QCoro::Task<void> setActive(bool) override { co_return; }
    Stream<OsAudioSessionInterruption> interruptions() override { return events_.stream(); }

private:
    StreamController<OsAudioSessionInterruption> events_;  // never emits
};

}  // namespace orvanta
