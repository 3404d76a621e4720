/*
 * Runs SplashSequence on a virtual clock and checks its phases and values over time. The logo
 * fades in for 600 ms and then pulses. The cross-fade to the child starts once both the 2600 ms
 * minimum and setReady(true) have come, lasts 400 ms, and ends in the revealed phase. SplashRun
 * records each change callback with its time and phase. LateUiScheduler delays every timer to show
 * that the timeline is read from the clock, not from when callbacks run.
 */
#include "features/shell/splash_sequence.h"

#include "support/virtual_ui_scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace orvanta {
namespace {

using namespace std::chrono_literals;
using Phase = SplashSequence::Phase;
using testing::VirtualUiScheduler;

struct SplashRun {
    VirtualUiScheduler scheduler;
    std::vector<std::pair<std::chrono::milliseconds, Phase>> phases;
    // The splash is held in an optional so it can be built after the scheduler and the record list
    // exist, and reset to remove it mid-run.
    std::optional<SplashSequence> splash;
    SplashRun() {
        splash.emplace(scheduler, [this] { phases.emplace_back(scheduler.now(), splash->phase()); });
    }
};

TEST(SplashSequence, CrossFadesWhenBothTheMinimumTimeAndReadyHaveCome) {
    struct Case { const char* name; std::optional<std::chrono::milliseconds> readyAt;
                  std::optional<int> crossFadeAt; std::optional<int> revealedAt; };
    // The cross-fade starts at the later of 2600 ms and ready, and revealed follows 400 ms later:
    // ready at 5000 ms gives 5000 and 5400. Without ready the splash keeps pulsing.
    for (const auto& c : std::vector<Case>{{"ready at start", 0ms, 2600, 3000},
                                          {"ready during the fade-in", 300ms, 2600, 3000},
                                          {"ready just at the minimum", 2600ms, 2600, 3000},
                                          {"ready at 5 s", 5000ms, 5000, 5400},
                                          {"never ready", std::nullopt, std::nullopt, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        SplashRun run;
        const auto start = run.scheduler.now();
        if (c.readyAt) {
            run.scheduler.advance(*c.readyAt);
            run.splash->setReady(true);
        }
        // Every case runs to 20 s after the start, whatever time ready was set at.
        run.scheduler.advance(20s - (run.scheduler.now() - start));
        auto at = [&](Phase phase) -> std::optional<int> {
            // Finds the first time a phase was recorded, in ms since the start.
            for (const auto& [when, p] : run.phases)
                if (p == phase) return static_cast<int>((when - start).count());
            return std::nullopt;
        };
        EXPECT_EQ(at(Phase::pulsing), 600);
        EXPECT_EQ(at(Phase::crossFading), c.crossFadeAt);
        EXPECT_EQ(at(Phase::revealed), c.revealedAt);
        EXPECT_EQ(run.splash->phase(), c.revealedAt ? Phase::revealed : Phase::pulsing);
    }
}

TEST(SplashSequence, ValuesFollowTheirCurvesAndTheChildTakesInputFromTheCrossFade) {
    SplashRun run;
    run.splash->setReady(true);
    struct Sample { int at; double opacity, pulse, crossFade; bool interactive; };
    int now = 0;
    // Opacity fits 1-(1-t)^3 over 600 ms, so t = 0.5 gives 0.875. Each 500 ms pulse stroke rises
    // as 1+0.07(1-2^(-10t)), giving 1+0.07*31/32 halfway, and falls as its mirror. So 1 ms before
    // 2600 the scale equals 1 ms into a rise, at t = 0.002. At 2600 the pulse is back at 1.0 and
    // the child takes input; the cross-fade reaches 0.5 at 2800 and 1.0 at 3000.
    for (const auto& s : std::vector<Sample>{{0, 0.0, 1.0, 0.0, false},
                                            {300, 0.875, 1.0, 0.0, false},
                                            {600, 1.0, 1.0, 0.0, false},
                                            {850, 1.0, 1.0 + 0.07 * (1 - 1.0 / 32), 0.0, false},
                                            {1100, 1.0, 1.07, 0.0, false},
                                            {1600, 1.0, 1.0, 0.0, false},
                                            {2599, 1.0, 1.0 + 0.07 * (1 - std::pow(2.0, -10.0 * 0.002)), 0.0, false},
                                            {2600, 1.0, 1.0, 0.0, true},
                                            {2800, 1.0, 1.0, 0.5, true},
                                            {3000, 1.0, 1.0, 1.0, true},
                                            {9000, 1.0, 1.0, 1.0, true}}) {
        SCOPED_TRACE(s.at);
        run.scheduler.advance(std::chrono::milliseconds(s.at - now));
        now = s.at;
        EXPECT_NEAR(run.splash->logoOpacity(), s.opacity, 1e-9);
        EXPECT_NEAR(run.splash->pulseScale(), s.pulse, 1e-9);
        EXPECT_NEAR(run.splash->crossFade(), s.crossFade, 1e-9);
        EXPECT_EQ(run.splash->childInteractive(), s.interactive);
    }
}

// Timers whose callbacks run a fixed time after they fall due, as on a busy UI loop.
class LateUiScheduler final : public UiScheduler {
public:
    // Passes now() straight through and adds late_ to every timer's delay.
    LateUiScheduler(VirtualUiScheduler& clock, std::chrono::milliseconds late) : clock_(clock), late_(late) {}
    std::chrono::milliseconds now() const override { return clock_.now(); }
    std::shared_ptr<UiTimer> schedule(std::chrono::milliseconds delay, std::function<void()> callback) override {
        return clock_.schedule(delay + late_, std::move(callback));
    }

private:
    VirtualUiScheduler& clock_;
    std::chrono::milliseconds late_;
};

TEST(SplashSequence, LateCallbacksDoNotShiftTheTimeline) {
    VirtualUiScheduler clock;
    LateUiScheduler busy(clock, 150ms);
    SplashSequence splash(busy, [] {});
    splash.setReady(true);
    // The fade-in's end and the minimum's end each run 150 ms late; the cross-fade still counts
    // from 2.6 s and is complete at 3.0 s, whatever its last callback's delay.
    clock.advance(2750ms);
    EXPECT_EQ(splash.phase(), Phase::crossFading);
    // 2750 ms is 150 ms into the 400 ms cross-fade, so t = 0.375; the first half follows 4t^3,
    // which gives about 0.211.
    EXPECT_NEAR(splash.crossFade(), 4.0 * std::pow(150.0 / 400.0, 3), 1e-9);
    clock.advance(250ms);
    // At 3000 ms the cross-fade is complete even though its closing callback is still 150 ms away,
    // so the revealed phase appears only after the next 150 ms.
    EXPECT_DOUBLE_EQ(splash.crossFade(), 1.0);
    clock.advance(150ms);
    EXPECT_EQ(splash.phase(), Phase::revealed);

    // Ready later than the minimum: the cross-fade counts from ready, not from a late callback.
    SplashSequence waiting(busy, [] {});
    // This second splash starts at 3150 ms on the shared clock, so its minimum has long passed by
    // the time ready comes, and the 400 ms count runs from the setReady call.
    clock.advance(4000ms);
    waiting.setReady(true);
    clock.advance(400ms);
    EXPECT_DOUBLE_EQ(waiting.crossFade(), 1.0);
}

TEST(SplashSequence, PulseStopsWhereItIsWhenTheExitStarts) {
    SplashRun run;
    run.scheduler.advance(2850ms);  // 2250 ms into the pulse: halfway up a stroke
    const double atReady = run.splash->pulseScale();
    run.splash->setReady(true);
    run.scheduler.advance(200ms);
    // Halfway up a stroke the scale is 1 + 0.07 * 31/32, about 1.068.
    EXPECT_GT(atReady, 1.06);
    EXPECT_DOUBLE_EQ(run.splash->pulseScale(), atReady);
}

TEST(SplashSequence, NothingHappensAfterTheExitOrAfterRemoval) {
    SplashRun run;
    run.splash->setReady(true);
    run.scheduler.advance(2700ms);
    // Once the cross-fade has started, taking ready back and giving it again starts nothing new.
    run.splash->setReady(false);
    run.splash->setReady(true);
    run.scheduler.advance(1s);
    EXPECT_EQ(run.phases.size(), 3u);  // pulsing, cross-fading, revealed
    EXPECT_EQ(run.splash->phase(), Phase::revealed);

    for (auto removeAt : {0ms, 300ms, 1500ms, 2700ms}) {
        SplashRun removed;
        removed.scheduler.advance(removeAt);
        removed.splash->setReady(true);
        const auto seen = removed.phases.size();
        // Destroying the splash at any of these times stops further phase callbacks.
        removed.splash.reset();
        removed.scheduler.advance(10s);
        EXPECT_EQ(removed.phases.size(), seen) << removeAt.count();
    }
}

}  // namespace
}  // namespace orvanta
