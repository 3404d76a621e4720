#pragma once

#include "core/async/ui_scheduler.h"

#include <chrono>
#include <functional>
#include <memory>

namespace orvanta {

// The splash's timeline: logo fade-in, pulsing for at least the minimum display time, then a
// cross-fade to the child once the application is ready. There is no way back, and destroying
// the sequence (the splash removed) ends it quietly. The phases are placed on the clock from the
// start, so late timer callbacks do not add up.
class SplashSequence {
public:
    enum class Phase { fadingIn, pulsing, crossFading, revealed };

    static constexpr std::chrono::milliseconds fadeInDuration{600};
    static constexpr std::chrono::milliseconds pulseHalfPeriod{500};
    static constexpr std::chrono::milliseconds minimumDisplay{2000};
    static constexpr std::chrono::milliseconds crossFadeDuration{400};
    static constexpr double pulsePeak = 1.07;

    // Starts at once; onPhaseChanged runs on every change of phase.
    SplashSequence(UiScheduler& scheduler, std::function<void()> onPhaseChanged);
    ~SplashSequence();
    SplashSequence(const SplashSequence&) = delete;
    SplashSequence& operator=(const SplashSequence&) = delete;

    void setReady(bool ready);

    Phase phase() const { return phase_; }
    bool ready() const { return ready_; }
    bool minimumTimeElapsed() const { return minimumElapsed_; }
    // The child takes input from the start of the cross-fade on.
    bool childInteractive() const { return phase_ == Phase::crossFading || phase_ == Phase::revealed; }

    // The animated values at the scheduler's current time.
    double logoOpacity() const;
    double pulseScale() const;
    double crossFade() const;

private:
    void onFadeInEnd();
    void onMinimumElapsed();
    void maybeStartExit();
    void enter(Phase phase);
    std::chrono::milliseconds sinceStart(std::chrono::milliseconds start) const;
    std::chrono::milliseconds until(std::chrono::milliseconds at) const;
    double pulseAt(std::chrono::milliseconds now) const;

    UiScheduler& scheduler_;
    std::function<void()> onPhaseChanged_;
    Phase phase_ = Phase::fadingIn;
    bool ready_ = false;
    bool minimumElapsed_ = false;
    std::chrono::milliseconds startedAt_{};
    std::chrono::milliseconds pulseStartedAt_{};
    std::chrono::milliseconds crossFadeStartedAt_{};
    std::chrono::milliseconds readyAt_{};
    double frozenPulse_ = 1.0;
    std::shared_ptr<UiTimer> timer_;
};

}  // namespace orvanta
