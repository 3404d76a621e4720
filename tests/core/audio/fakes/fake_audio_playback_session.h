/*
 * A playback session double for tests: each call appends a fixed line to a string log, which other
 * fakes may share so one list shows the order of calls across them. Setting configureError or
 * activateError makes that call throw IoError after its log line, and activate sets active only
 * when it gets past that check. The stored interruption callback is fired on demand through
 * emitInterruption.
 */
#pragma once

#include "core/audio/audio_playback_session.h"
#include "core/errors/orvanta_error.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace orvanta::testing {

// A playback session that records its calls (into a log it may share with other fakes), can be made
// to fail, and can emit interruptions.
class FakeAudioPlaybackSession final : public AudioPlaybackSession {
public:
    explicit FakeAudioPlaybackSession(std::shared_ptr<QStringList> log = std::make_shared<QStringList>())
        : log_(std::move(log)) {}

    QCoro::Task<void> configureForPlayback() override {
        log_->append(QStringLiteral("session.configureForPlayback"));
        // The line is logged before the throw, so a failed configure still appears in the call
        // order.
        if (configureError) throw IoError(*configureError);
        co_return;
    }
    QCoro::Task<void> activate() override {
        log_->append(QStringLiteral("session.activate"));
        // A failing activate throws before setting active, so active keeps whatever it held
        // before.
        if (activateError) throw IoError(*activateError);
        active = true;
        co_return;
    }
    QCoro::Task<void> deactivate() override {
        log_->append(QStringLiteral("session.deactivate"));
        active = false;
        co_return;
    }
    void setOnInterruption(AudioInterruptionCallback callback) override {
        // Passing an empty callback is logged as a clear, so tests can tell removal apart from
        // registration.
        log_->append(callback ? QStringLiteral("session.setOnInterruption") : QStringLiteral("session.clearOnInterruption"));
        callback_ = std::move(callback);
    }
    bool hasOnInterruption() const override { return static_cast<bool>(callback_); }

    void emitInterruption(bool began) {
        // Does nothing when no callback is set; the reason passed is always externalInterruption.
        if (callback_) callback_(began, AudioInterruptionReason::externalInterruption);
    }

    const QStringList& log() const { return *log_; }

    std::optional<QString> configureError;
    std::optional<QString> activateError;
    bool active = false;

private:
    std::shared_ptr<QStringList> log_;
    AudioInterruptionCallback callback_;
};

}  // namespace orvanta::testing
