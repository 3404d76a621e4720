/*
 * Drives the tempo read-out's pulse from a frame ticker. pulse records the ticker time, each tick
 * turns the elapsed time into progress, and setProgress pushes scale and halo opacity into the
 * attached items through applyLook.
 */
#include "core/widgets/ov_bpm_display_state.h"

#include "core/widgets/motion_curves.h"
#include "core/widgets/ov_shadow.h"

#include <algorithm>

namespace orvanta {

OVBpmDisplayState::OVBpmDisplayState(QQuickItem* parent)
    : QQuickItem(parent), swell_([this](int now) {
          // Up over the first half, down over the second: the same curve both ways.
          const double half = static_cast<double>(halfPulse.count());
          const double at = now - pulsedAt_;
          // With halfPulse at 150, 75 ms gives 0.5 on the way up and 225 ms gives 0.5 on the way
          // down; the clamp holds it at 0 from 300 ms on.
          setProgress(std::clamp(at <= half ? at / half : (2 * half - at) / half, 0.0, 1.0));
          if (at >= 2 * half) swell_.stop();
      }) {}

double OVBpmDisplayState::glow() const { return exponentialEaseOut(progress_); }

double OVBpmDisplayState::pulseScale() const { return bpmPulseScale(progress_); }

void OVBpmDisplayState::pulse() {
    // A ticker (re)started here counts from 0, and ticks once at once.
    const bool running = swell_.state() == QAbstractAnimation::Running;
    pulsedAt_ = running ? swell_.currentTime() : 0;
    setProgress(0);
    if (!running) swell_.start();
}

void OVBpmDisplayState::setSwelling(QQuickItem* item) {
    if (swelling_ == item) return;
    swelling_ = item;
    applyLook();
    emit partsChanged();
}

void OVBpmDisplayState::setHalo(QQuickItem* item) {
    if (halo_ == item) return;
    halo_ = item;
    applyLook();
    emit partsChanged();
}

void OVBpmDisplayState::setProgress(double progress) {
    // Equal progress writes nothing, so ticks that leave the progress unchanged do not touch the
    // items.
    if (progress == progress_) return;
    progress_ = progress;
    applyLook();
    emit progressChanged();
}

void OVBpmDisplayState::applyLook() {
    if (swelling_) swelling_->setScale(pulseScale());
    // The halo peaks at 0.4 opacity when progress reaches 1.
    if (halo_) showGlowAt(halo_, haloPeakOpacity * glow());
}

}  // namespace orvanta
