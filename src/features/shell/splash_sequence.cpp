/*
 * Runs the splash timeline on the UiScheduler's clock: each timer callback schedules the next
 * step, and enter() reports every phase change. Step times are counted from startedAt_, and the
 * value getters read scheduler_.now(), so they can be sampled at any rate. The exit needs both the
 * minimum time and ready, and whichever comes last gets past the guard in maybeStartExit().
 */
#include "features/shell/splash_sequence.h"

#include "features/shell/easing_curves.h"

namespace orvanta {

using std::chrono::milliseconds;

SplashSequence::SplashSequence(UiScheduler& scheduler, std::function<void()> onPhaseChanged)
    : scheduler_(scheduler), onPhaseChanged_(std::move(onPhaseChanged)), startedAt_(scheduler.now()) {
    // The first timer ends the fade-in. phase_ already starts as fadingIn, so no phase change is
    // reported here.
    timer_ = scheduler_.schedule(fadeInDuration, [this] { onFadeInEnd(); });
}

SplashSequence::~SplashSequence() {
    // The pending timer's callback captures this, so the timer is cancelled together with the
    // sequence.
    if (timer_) timer_->cancel();
}

void SplashSequence::setReady(bool ready) {
    if (ready == ready_) return;
    ready_ = ready;
    if (!ready_) return;
    // Only a change to true is timed. Turning ready off later does not undo an exit that has
    // already started.
    readyAt_ = scheduler_.now();
    maybeStartExit();
}

// The phases keep to the timeline from the start: a callback that runs late (a busy UI loop)
// shifts neither the pulse, the minimum's end nor the reveal.
milliseconds SplashSequence::until(milliseconds at) const { return std::max(milliseconds{0}, at - scheduler_.now()); }

void SplashSequence::onFadeInEnd() {
    pulseStartedAt_ = startedAt_ + fadeInDuration;
    timer_ = scheduler_.schedule(until(pulseStartedAt_ + minimumDisplay), [this] { onMinimumElapsed(); });
    enter(Phase::pulsing);
}

void SplashSequence::onMinimumElapsed() {
    minimumElapsed_ = true;
    maybeStartExit();
}

void SplashSequence::maybeStartExit() {
    if (!minimumElapsed_ || !ready_ || phase_ != Phase::pulsing) return;
    // The exit starts when the later of the two came: the minimum's end or ready.
    crossFadeStartedAt_ = std::max(pulseStartedAt_ + minimumDisplay, readyAt_);
    frozenPulse_ = pulseAt(crossFadeStartedAt_);
    // With ready at 1000 ms, the exit starts at 2600 ms (600 fade-in + 2000 minimum) and the
    // reveal fires at 3000 ms. With ready at 4000 ms, frozenPulse_ is pulseAt(4000 ms) and the
    // reveal comes at 4400 ms.
    timer_ = scheduler_.schedule(until(crossFadeStartedAt_ + crossFadeDuration), [this] { enter(Phase::revealed); });
    enter(Phase::crossFading);
}

void SplashSequence::enter(Phase phase) {
    phase_ = phase;
    if (onPhaseChanged_) onPhaseChanged_();
}

milliseconds SplashSequence::sinceStart(milliseconds start) const {
    return std::max(milliseconds{0}, scheduler_.now() - start);
}

double SplashSequence::pulseAt(milliseconds now) const {
    // c runs linearly 0 -> 1 -> 0, one half-period each way; the curve shapes both directions.
    const auto period = 2 * pulseHalfPeriod.count();
    // Example: at 750 ms into the pulse, into = 750, so c = (1000 - 750) / 500 = 0.5 on the way
    // down. The peak of 1.07 comes at into = 500.
    const auto into = std::max<long long>(0, (now - pulseStartedAt_).count()) % period;
    const double c = into <= pulseHalfPeriod.count() ? double(into) / pulseHalfPeriod.count()
                                                     : double(period - into) / pulseHalfPeriod.count();
    return 1.0 + (pulsePeak - 1.0) * easeOutExponential(c);
}

double SplashSequence::logoOpacity() const {
    if (phase_ != Phase::fadingIn) return 1.0;
    return easeOutCubic(double(sinceStart(startedAt_).count()) / fadeInDuration.count());
}

double SplashSequence::pulseScale() const {
    switch (phase_) {
        case Phase::fadingIn: return 1.0;
        case Phase::pulsing: return pulseAt(scheduler_.now());
        default: return frozenPulse_;
    }
}

double SplashSequence::crossFade() const {
    switch (phase_) {
        case Phase::crossFading:
            return easeInOutCubic(double(sinceStart(crossFadeStartedAt_).count()) / crossFadeDuration.count());
        case Phase::revealed: return 1.0;
        default: return 0.0;
    }
}

}  // namespace orvanta
