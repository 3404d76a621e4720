#pragma once

#include "core/audio/audio_playback_session.h"

#include <QObject>
#include <QStringList>

namespace orvanta::testing {

// A playback session whose interruptions the test raises: interrupt() calls the installed
// callback, as the operating system's session would. Records its calls; QML reaches it as
// Fakes.session.
class InterruptingPlaybackSession final : public QObject, public AudioPlaybackSession {
    Q_OBJECT
    Q_PROPERTY(bool hasHandler READ hasOnInterruption NOTIFY changed)
    Q_PROPERTY(QStringList calls READ calls NOTIFY changed)

public:
    QCoro::Task<void> configureForPlayback() override {
        record(QStringLiteral("configureForPlayback"));
        co_return;
    }
    QCoro::Task<void> activate() override {
        record(QStringLiteral("activate"));
        co_return;
    }
    QCoro::Task<void> deactivate() override {
        record(QStringLiteral("deactivate"));
        co_return;
    }
    void setOnInterruption(AudioInterruptionCallback callback) override {
        record(callback ? QStringLiteral("setOnInterruption") : QStringLiteral("clearOnInterruption"));
        callback_ = std::move(callback);
    }
    bool hasOnInterruption() const override { return static_cast<bool>(callback_); }

    // Reports an interruption (began) or its end; nothing happens without a callback.
    Q_INVOKABLE void interrupt(bool began = true) {
        if (callback_) callback_(began, AudioInterruptionReason::externalInterruption);
    }
    QStringList calls() const { return calls_; }

signals:
    void changed();

private:
    void record(const QString& call) {
        calls_.append(call);
        emit changed();
    }

    AudioInterruptionCallback callback_;
    QStringList calls_;
};

}  // namespace orvanta::testing
