/*
 * Drives the splash animation for QML. start creates a SplashSequence on the shell's UI scheduler,
 * and its callback refreshes the frame and announces the phase. A ready flag set before start is
 * kept and handed to the sequence once it exists. tick copies the sequence's values into frame_
 * and emits frameChanged only when they differ.
 */
#include "features/shell/splash_controller.h"

#include "features/shell/shell_ui_scheduler.h"

namespace orvanta {

SplashController::SplashController(QObject* parent) : QObject(parent) {}

SplashController::~SplashController() = default;

void SplashController::start() {
    // A second call to start is ignored, so only one sequence is ever created.
    if (sequence_) return;
    // The callback captures this; sequence_ owns the sequence, so the sequence is destroyed with
    // the controller.
    sequence_ = std::make_unique<SplashSequence>(shellUiScheduler(this), [this] {
        tick();
        emit phaseChanged();
    });
    // Hands over any ready flag that was set before start.
    sequence_->setReady(ready_);
    // The first frame is computed at once, without waiting for the sequence's first callback.
    tick();
    emit phaseChanged();
}

void SplashController::setReady(bool ready) {
    if (ready == ready_) return;
    ready_ = ready;
    if (sequence_) sequence_->setReady(ready_);
    emit readyChanged();
}

QString SplashController::phase() const {
    // Before start the phase reads as fadingIn.
    if (!sequence_) return QStringLiteral("fadingIn");
    switch (sequence_->phase()) {
        case SplashSequence::Phase::fadingIn: return QStringLiteral("fadingIn");
        case SplashSequence::Phase::pulsing: return QStringLiteral("pulsing");
        case SplashSequence::Phase::crossFading: return QStringLiteral("crossFading");
        case SplashSequence::Phase::revealed: return QStringLiteral("revealed");
    }
    return {};
}

void SplashController::tick() {
    if (!sequence_) return;
    Frame next{sequence_->logoOpacity(), sequence_->pulseScale(), sequence_->crossFade(),
               edgeGlow(sequence_->pulseScale())};
    // The edge glow is not compared because it is computed from pulseScale, which is.
    if (next.logoOpacity == frame_.logoOpacity && next.pulseScale == frame_.pulseScale &&
        next.crossFade == frame_.crossFade)
        return;
    frame_ = next;
    emit frameChanged();
}

}  // namespace orvanta
