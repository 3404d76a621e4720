// The practice metronome and interval training on the live controller.
#include "features/live/live_controller_fixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvanta;
using namespace orvanta::testing;
using namespace std::chrono_literals;

// At the default 120 BPM 4/4 a bar lasts 2 s, so a 10 s interval spans five bars. The countdowns
// tick once a second, independent of the beats. When the interval runs out, the tempo step lands
// on the next downbeat, bar numbering restarts at 1, and the next-events row announces the
// following step. Once the maximum reaches 0, playback ends at the next downbeat ("at 6[] 1.1"),
// not mid-bar.
TEST(LivePracticePlayback, IntervalStepsRaiseTheTempoAtDownbeatsAndTheMaximumStopsAtOne) {
    LiveFixture f;
    f.practice.intervalSettings =
        IntervalSettings{.interval = 10s, .bpmStepEnabled = true, .bpmStep = 5, .maxDuration = 30s};
    f.create(MetronomeViewContext{});
    f.play();
    // 33 s covers the 30 s maximum plus the wait for the downbeat where playback stops.
    f.run(33000ms);
    expectTrace(f.stateLines(), (QStringList{
        "state +starting",
        "state +playing at 1[] 1.1 accent high events [] > [Interval → 125 BPM]",
        "state -starting int 10 max 30",
        "state at 1[] 2.1 accent normal",
        "state int 9 max 29",
        "state at 1[] 3.1",
        "state at 1[] 4.1",
        "state int 8 max 28",
        "state at 2[] 1.1 accent high",
        "state at 2[] 2.1 accent normal",
        "state int 7 max 27",
        "state at 2[] 3.1",
        "state at 2[] 4.1",
        "state int 6 max 26",
        "state at 3[] 1.1 accent high",
        "state at 3[] 2.1 accent normal",
        "state int 5 max 25",
        "state at 3[] 3.1",
        "state at 3[] 4.1",
        "state int 4 max 24",
        "state at 4[] 1.1 accent high",
        "state at 4[] 2.1 accent normal",
        "state int 3 max 23",
        "state at 4[] 3.1",
        "state at 4[] 4.1",
        "state int 2 max 22",
        "state at 5[] 1.1 accent high",
        "state at 5[] 2.1 accent normal",
        "state int 1 max 21",
        "state at 5[] 3.1",
        "state at 5[] 4.1",
        "state int 10 max 20",
        "state 125bpm 4/4 at 1[] 1.1 accent high events [] > [Interval → 130 BPM]",
        "state at 1[] 2.1 accent normal",
        "state at 1[] 3.1",
        "state int 9 max 19",
        "state at 1[] 4.1",
        "state at 2[] 1.1 accent high",
        "state int 8 max 18",
        "state at 2[] 2.1 accent normal",
        "state at 2[] 3.1",
        "state int 7 max 17",
        "state at 2[] 4.1",
        "state at 3[] 1.1 accent high",
        "state int 6 max 16",
        "state at 3[] 2.1 accent normal",
        "state at 3[] 3.1",
        "state int 5 max 15",
        "state at 3[] 4.1",
        "state at 4[] 1.1 accent high",
        "state int 4 max 14",
        "state at 4[] 2.1 accent normal",
        "state at 4[] 3.1",
        "state int 3 max 13",
        "state at 4[] 4.1",
        "state at 5[] 1.1 accent high",
        "state int 2 max 12",
        "state at 5[] 2.1 accent normal",
        "state at 5[] 3.1",
        "state int 1 max 11",
        "state at 5[] 4.1",
        "state at 6[] 1.1 accent high",
        "state int 10 max 10",
        "state at 6[] 2.1 accent normal",
        "state at 6[] 3.1",
        "state int 9 max 9",
        "state at 6[] 4.1",
        "state 130bpm 4/4 at 1[] 1.1 accent high events [] > [Interval → 135 BPM]",
        "state int 8 max 8",
        "state at 1[] 2.1 accent normal",
        "state at 1[] 3.1",
        "state at 1[] 4.1",
        "state int 7 max 7",
        "state at 2[] 1.1 accent high",
        "state at 2[] 2.1 accent normal",
        "state int 6 max 6",
        "state at 2[] 3.1",
        "state at 2[] 4.1",
        "state int 5 max 5",
        "state at 3[] 1.1 accent high",
        "state at 3[] 2.1 accent normal",
        "state int 4 max 4",
        "state at 3[] 3.1",
        "state at 3[] 4.1",
        "state int 3 max 3",
        "state at 4[] 1.1 accent high",
        "state at 4[] 2.1 accent normal",
        "state int 2 max 2",
        "state at 4[] 3.1",
        "state at 4[] 4.1",
        "state at 5[] 1.1 accent high",
        "state int 1 max 1",
        "state at 5[] 2.1 accent normal",
        "state at 5[] 3.1",
        "state int 10 max 0",
        "state at 5[] 4.1",
        "state at 6[] 1.1 accent high",
        "state -playing int - max -",
    }));
}

namespace {

// Keeps only click and subdivision-click lines and divides the number after @ by 1000, giving the
// milliseconds the cases list.
std::vector<long long> clickTimes(const QStringList& trace) {
    std::vector<long long> times;
    static const QRegularExpression click("^play(Click \\w+|SubdivisionClick) @(\\d+)$");
    for (const auto& line : trace) {
        const auto match = click.match(line);
        // Lines that do not match, such as state or cue lines, are skipped.
        if (match.hasMatch()) times.push_back(match.captured(2).toLongLong() / 1000);
    }
    return times;
}

}  // namespace

TEST(LivePracticePlayback, ATempoStepKeepsTheGridAndSoundsTheDownbeatOnce) {
    struct Case {
        const char* what;
        std::chrono::seconds interval;
        std::vector<long long> clicksFromTheLastOldBeat;  // ms
    };
    // 120 BPM 4/4, step of 5: a step due at a bar's last pulse makes the downbeat the first pulse at
    // 125 BPM; due at the downbeat itself, that beat keeps its old length.
    for (const auto& c : std::vector<Case>{{"due mid-bar", 1s, {1500, 2000, 2480, 2960}},
                                           {"due on the downbeat", 2s, {1500, 2000, 2500, 2980}}}) {
        SCOPED_TRACE(c.what);
        LiveFixture f;
        f.practice.intervalSettings = IntervalSettings{.interval = c.interval, .bpmStepEnabled = true, .bpmStep = 5};
        f.create(MetronomeViewContext{});
        f.play();
        f.run(3000ms);
        const auto times = clickTimes(f.take());
        // 1500 ms is the fourth beat of the first bar at 120 BPM, the last click sure to be on the
        // old grid.
        const auto from = std::find(times.begin(), times.end(), 1500);
        ASSERT_NE(from, times.end());
        // The 3000 ms run yields at least four clicks from 1500 ms on, so from + 4 stays in range.
        EXPECT_EQ(std::vector<long long>(from, from + 4), c.clicksFromTheLastOldBeat);
        EXPECT_EQ(f.controller->state().bpm, 125);
        // Tempo steps change only the controller's state; the practice settings still read 120.
        EXPECT_EQ(f.practice.bpm, 120);  // the settings keep their tempo
    }
}

TEST(LivePracticePlayback, StepsStopAt320AndAMaximumShorterThanTheIntervalStopsAtItsDownbeat) {
    LiveFixture f;
    // 318 + 5 would give 323, so the step is held at 320; next-events still lists one entry after
    // the cap.
    f.practice.bpm = 318;
    f.practice.intervalSettings = IntervalSettings{.interval = 1s, .bpmStepEnabled = true, .bpmStep = 5};
    f.create(MetronomeViewContext{});
    f.play();
    f.run(4000ms);
    EXPECT_EQ(f.controller->state().bpm, 320);
    EXPECT_EQ(f.controller->state().nextEvents.size(), 1);

    LiveFixture g;
    // At 120 BPM, downbeats fall at 0, 2, 4 and 6 s, so with a 5 s maximum the first downbeat at
    // or after the limit is at 6 s.
    g.practice.intervalSettings = IntervalSettings{.interval = 60s, .bpmStepEnabled = true, .bpmStep = 5,
                                                   .maxDuration = 5s};
    g.create(MetronomeViewContext{});
    g.play();
    // At 5999 ms the limit has passed but the 6 s downbeat has not, so playback continues.
    g.run(5999ms);
    EXPECT_TRUE(g.controller->state().isPlaying);
    g.run(2ms);  // the downbeat at 6 s
    EXPECT_FALSE(g.controller->state().isPlaying);
    // No 60 s interval ever came due, so the tempo never stepped.
    EXPECT_EQ(g.controller->state().bpm, 120);
    EXPECT_FALSE(g.transport->isRunning());
}

TEST(LivePracticePlayback, WithoutAStepTheSignalSoundsEachIntervalAndTheTempoStays) {
    LiveFixture f;
    // The cue factor of 0.5 shows as 50 in each playCue line.
    f.factors.cue = 0.5;
    f.practice.intervalSettings = IntervalSettings{.interval = 60s};
    f.create(MetronomeViewContext{});
    f.play();
    EXPECT_EQ(f.controller->state().intervalRemainingSeconds, 60);
    // No maximum duration is set, so its countdown stays absent instead of counting.
    EXPECT_EQ(f.controller->state().maxDurationRemainingSeconds, std::nullopt);
    f.run(1000ms);
    EXPECT_EQ(f.controller->state().intervalRemainingSeconds, 59);
    // Over 121 s the 60 s interval elapses twice, giving two signals. Without a step, bars are not
    // renumbered: 2 s bars put 121 s in bar 61.
    f.run(120'000ms);
    EXPECT_EQ(f.take().filter("playCue"), (QStringList{"playCue intervalSignal 50 @now", "playCue intervalSignal 50 @now"}));
    EXPECT_EQ(f.controller->state().bpm, 120);
    EXPECT_EQ(f.controller->state().barIndex, 61);
    // A new start counts from zero again.
    f.play();
    f.play();
    EXPECT_EQ(f.controller->state().intervalRemainingSeconds, 60);
}

TEST(LivePracticePlayback, AFailedStartShowsTheAudioMessageUntilTheNextStop) {
    struct Case {
        const char* what;
        std::function<void(LiveFixture&)> arrange;
    };
    for (const auto& c : std::vector<Case>{
             {"initialize", [](LiveFixture& f) { f.engine->initializeError = "No device"; }},
             {"click kit", [](LiveFixture& f) { f.engine->loadError = "Missing kit"; }},
             {"zero interval", [](LiveFixture& f) { f.practice.intervalSettings = IntervalSettings{}; }}}) {
        SCOPED_TRACE(c.what);
        LiveFixture f;
        c.arrange(f);
        f.create(MetronomeViewContext{});
        f.play();
        const LiveScreenState& state = f.controller->state();
        EXPECT_EQ(state.errorMessage, "Audio unavailable. Please check your device audio settings.");
        EXPECT_FALSE(state.isPlaying || state.isStarting);
        // Every failure case logs the same SEVERE line, whatever the cause.
        EXPECT_TRUE(f.logLines().contains("SEVERE Failed to start live playback."));
        f.engine->initializeError.reset();
        f.engine->loadError.reset();
        f.practice.intervalSettings.reset();
        // The failed start left nothing running, so a single press starts playback and clears the
        // error message.
        f.play();
        EXPECT_EQ(f.controller->state().errorMessage, std::nullopt);
        EXPECT_TRUE(f.controller->state().isPlaying);
    }
}
