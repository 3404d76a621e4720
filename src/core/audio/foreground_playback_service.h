#pragma once

#include <QCoro/QCoroTask>

namespace orvanta {

// Keeps playback alive while the application is in the background where the platform
// asks for it. Callers do not wait for either operation.
class ForegroundPlaybackService {
public:
    virtual ~ForegroundPlaybackService() = default;
    virtual QCoro::Task<void> start() = 0;
    virtual QCoro::Task<void> stop() = 0;
};

// The desktop needs no such service: with both flags false (as the application creates
// it) both operations complete at once without effect.
class PlatformForegroundPlaybackService final : public ForegroundPlaybackService {
public:
    explicit PlatformForegroundPlaybackService(bool showNotification = false, bool keepAlive = false)
        : showNotification_(showNotification), keepAlive_(keepAlive) {}

    QCoro::Task<void> start() override { co_return; }
    QCoro::Task<void> stop() override { co_return; }

    bool showsNotification() const { return showNotification_; }
    bool keepsAlive() const { return keepAlive_; }

private:
    bool showNotification_;
    bool keepAlive_;
};

}  // namespace orvanta
