/*
 * Checks MetronomeClickEngine: its pulse interval, counting of bars, beats and pulses with accents
 * mapped to clicks, per-bar sequences, drift correction, input checks, the start, stop and restart
 * life cycle, error handling and retuning. Most tests use the fakes from click_engine_fakes.h:
 * start plays the first pulse at once, and nothing else runs until the test fires the single
 * pending request, which moves the fake clock to its due time. Rig wires an engine to those fakes
 * and records each tick with the sound it made. The last tests run the engine on its real
 * scheduler and the Qt event loop, and check the stopwatch clock.
 */
#include "core/click/metronome_click_engine.h"

#include "click_engine_fakes.h"
#include "core/click/precision_metronome_scheduler.h"
#include "core/click/stopwatch_metronome_run_clock.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "support/temp_dir.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace orvanta {
namespace {

using namespace std::chrono_literals;
using testing::FakeRunClock;
using testing::FakeScheduler;
using testing::RecordingClickOutput;
using Config = MetronomeClickEngineConfig;
using Position = std::tuple<int, int, int>;  // bar, beat, pulse

// One-letter names keep the case tables aligned with the sound strings.
constexpr auto H = AccentLevel::high;
constexpr auto N = AccentLevel::normal;
constexpr auto L = AccentLevel::low;
constexpr auto M = AccentLevel::mute;

// Empty accents by default, which the engine counts as all normal beats.
Config config(int bpm, int beatsPerBar, int beatUnit = 4, Subdivision subdivision = Subdivision::one,
              std::vector<AccentLevel> accents = {}) {
    return {bpm, beatsPerBar, beatUnit, subdivision, std::move(accents)};
}

// An engine on a fake clock and scheduler. Each pulse's sound is one letter of `sounds`
// (H, N, L, S, or '-' for a silent pulse); `delays` are the waits the engine asked for.
struct Rig {
    std::shared_ptr<FakeRunClock> clock = std::make_shared<FakeRunClock>();
    // The scheduler shares the clock, so due times and the engine's elapsed time read the same
    // value.
    std::shared_ptr<FakeScheduler> scheduler = std::make_shared<FakeScheduler>(clock);
    std::shared_ptr<RecordingClickOutput> output = std::make_shared<RecordingClickOutput>();
    // Declared after the three pointers, which it takes, since members are initialised in
    // declaration order.
    MetronomeClickEngine engine{output, scheduler, clock};
    std::vector<MetronomeBeatTick> ticks;
    std::string sounds;
    std::function<void(const MetronomeBeatTick&)> alsoOnTick;
    std::size_t callsSeen = 0;

    // A tick's sound is the output's last letter when the output was called since the previous
    // tick, and '-' when it was not; a muted downbeat thus records '-'.
    MetronomeClickEngine::TickCallback recorder() {
        return [this](const MetronomeBeatTick& tick) {
            ticks.push_back(tick);
            sounds.push_back(output->calls.size() > callsSeen ? output->calls.back() : '-');
            callsSeen = output->calls.size();
            if (alsoOnTick) alsoOnTick(tick);
        };
    }
    void start(const Config& c, std::optional<std::vector<Config>> sequence = std::nullopt) {
        // The config sequence is left empty unless given, and onTick is always the recorder.
        engine.start(c, {.configSequence = std::move(sequence), .onTick = recorder()});
    }
    // Fires pulses on their due times until `count` pulses have been reported in all.
    void playUntil(std::size_t count) {
        while (ticks.size() < count) ASSERT_TRUE(scheduler->fire()) << "no pending pulse after " << ticks.size();
    }
    // One entry per scheduling request in order, so entry i is the wait asked for after pulse i+1;
    // the pulse that start plays needs no request.
    std::vector<long long> delays() const {
        std::vector<long long> out;
        for (const auto& r : scheduler->requests) out.push_back(r->delay.count());
        return out;
    }
    std::vector<Position> positions() const {
        std::vector<Position> out;
        for (const auto& t : ticks) out.emplace_back(t.barIndex, t.beatIndex, t.pulseIndex);
        return out;
    }
};

// The expected values follow four minutes of microseconds over bpm times beat unit times pulses,
// rounded to the nearest: 128 × 4 × 4 = 2048 gives 117,187.5, which rounds up. The last product,
// 8,000,000,000, exceeds a 32-bit int, and its expected 0 is a zero wait.
TEST(ClickEnginePulseInterval, MatchesTheRoundedFormula) {
    struct Case {
        int bpm, unit;
        Subdivision subdivision;
        long long micros;
    };
    for (const auto c : std::vector<Case>{{120, 4, Subdivision::one, 500'000},
                                          {100, 8, Subdivision::one, 300'000},
                                          {90, 4, Subdivision::three, 222'222},
                                          {140, 4, Subdivision::four, 107'143},
                                          {128, 4, Subdivision::four, 117'188},  // 117,187.5 rounds up
                                          {320, 32, Subdivision::eight, 2'930},
                                          {1, 1, Subdivision::one, 240'000'000},
                                          {1'000'000, 1'000, Subdivision::eight, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.bpm << "/" << c.unit << " x" << pulseCount(c.subdivision));
        EXPECT_EQ(pulseInterval(config(c.bpm, 4, c.unit, c.subdivision)).count(), c.micros);
    }
}

TEST(ClickEngineCounting, WalksBeatsAndPulsesAndMapsAccentsToClicks) {
    struct Case {
        const char* name;
        Config config;
        std::string sounds;
        std::vector<Position> positions;
        std::vector<AccentLevel> accents;
    };
    // The cases show that pulses after the first in a beat sound S even under a muted beat, that a
    // short accent list is filled with normal beats, and that a long one is cut to the bar.
    const std::vector<Case> cases{
        {"4/4 plain", config(120, 4), "NNNNN", {{1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {2, 1, 1}}, {N, N, N, N, N}},
        {"accents with two pulses", config(120, 4, 4, Subdivision::two, {H, N, N, N}), "HSNSNSNSH",
         {{1, 1, 1}, {1, 1, 2}, {1, 2, 1}, {1, 2, 2}, {1, 3, 1}, {1, 3, 2}, {1, 4, 1}, {1, 4, 2}, {2, 1, 1}},
         {H, H, N, N, N, N, N, N, H}},
        {"muted beat keeps its subdivisions", config(90, 2, 4, Subdivision::three, {M, L}), "-SSLSS-",
         {{1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {1, 2, 1}, {1, 2, 2}, {1, 2, 3}, {2, 1, 1}}, {M, M, M, L, L, L, M}},
        {"short accent list", config(120, 3, 4, Subdivision::one, {H}), "HNNH", {{1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {2, 1, 1}},
         {H, N, N, H}},
        {"long accent list", config(120, 2, 4, Subdivision::one, {L, H, H, H, H}), "LHL", {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}},
         {L, H, L}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.start(c.config);
        rig.playUntil(c.positions.size());
        EXPECT_EQ(rig.sounds, c.sounds);
        EXPECT_EQ(rig.positions(), c.positions);
        for (std::size_t i = 0; i < c.accents.size(); ++i) EXPECT_EQ(rig.ticks[i].accentLevel, c.accents[i]) << i;
        const auto interval = pulseInterval(c.config).count();
        // With no late firing, every wait equals the plain interval.
        for (const auto d : rig.delays()) EXPECT_EQ(d, interval);
        // The fields are bar, beat, pulse, pulses per beat, accent, bpm, beats per bar and beat
        // unit.
        EXPECT_EQ(rig.ticks.front(), (MetronomeBeatTick{1, 1, 1, c.config.pulseCount(), c.accents.front(), c.config.bpm,
                                                        c.config.beatsPerBar, c.config.beatUnit}));
    }
}

TEST(ClickEngineSequence, TakesTempoMeterAndSubdivisionFromEachBarAndRepeatsTheLast) {
    Rig rig;
    // 120 BPM 4/4, then 60 BPM 3/4, then 240 BPM 2/8 with two pulses, repeated for bars 4 and 5.
    const std::vector<Config> bars{config(120, 4), config(60, 3), config(240, 2, 8, Subdivision::two)};
    // The config beside the sequence plays no part: every tick below takes its values from the
    // sequence.
    rig.start(config(1, 1), bars);
    // 4 + 3 pulses for the first two bars, then 2 beats of 2 pulses in each of bars 3 to 5, and
    // bar 6's downbeat.
    rig.playUntil(4 + 3 + 4 + 4 + 4 + 1);

    const std::vector<Position> expectedStart{{1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {2, 1, 1}, {2, 2, 1}, {2, 3, 1},
                                              {3, 1, 1}, {3, 1, 2}, {3, 2, 1}, {3, 2, 2}, {4, 1, 1}};
    const auto positions = rig.positions();
    EXPECT_EQ(std::vector<Position>(positions.begin(), positions.begin() + 12), expectedStart);
    EXPECT_EQ(positions.back(), (Position{6, 1, 1}));
    for (const auto& tick : rig.ticks) {
        // Bars past the third all map to the last element, as the sequence repeats.
        const auto& bar = bars[std::min(tick.barIndex, 3) - 1];
        EXPECT_EQ(std::tuple(tick.bpm, tick.beatsPerBar, tick.beatUnit, tick.pulsesPerBeat),
                  std::tuple(bar.bpm, bar.beatsPerBar, bar.beatUnit, bar.pulseCount()));
    }
    // The wait after a bar's last pulse still belongs to that bar.
    const std::vector<long long> expectedDelays{500'000, 500'000, 500'000, 500'000,   1'000'000, 1'000'000,
                                                1'000'000, 62'500,  62'500,  62'500,  62'500};
    const auto delays = rig.delays();
    EXPECT_EQ(std::vector<long long>(delays.begin(), delays.begin() + 11), expectedDelays);
}

TEST(ClickEngineDrift, LatePulsesShortenTheNextWaitSoTheGridHolds) {
    struct Case {
        const char* name;
        std::vector<std::chrono::microseconds> lateness;  // of pulses 1, 2, ...
        std::vector<long long> delays;                    // waits asked for after pulses 0, 1, ...
    };
    // In the third case pulse 1 runs at 1.7 s; pulses 2 and 3 were due at 1.0 s and 1.5 s, so both
    // get zero waits and play at once, and pulse 4 waits 300,000 µs for its 2.0 s slot; late
    // pulses are played, not dropped.
    for (const auto& c : std::vector<Case>{
             {"on time", {0us, 0us}, {500'000, 500'000, 500'000}},
             {"30 ms late", {30'000us, 0us}, {500'000, 470'000, 500'000}},
             {"more than one interval late", {1'200'000us, 0us, 0us, 0us},
              {500'000, 0, 0, 300'000, 500'000}},
         }) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.start(config(120, 4));
        for (const auto late : c.lateness) ASSERT_TRUE(rig.scheduler->fire(late));
        EXPECT_EQ(rig.delays(), c.delays);
    }
}

TEST(ClickEngineDrift, ReportsEachPulsesDueTimeOnTheGridWhileItSounds) {
    Rig rig;
    std::vector<long long> dueTimes;
    // Reads the due time at the moment each sound is made.
    rig.output->onCall = [&] { dueTimes.push_back(rig.engine.currentPulseDueTime().count()); };
    rig.start(config(120, 4));
    ASSERT_TRUE(rig.scheduler->fire(30'000us));
    ASSERT_TRUE(rig.scheduler->fire(700'000us));
    ASSERT_TRUE(rig.scheduler->fire());
    // The second fire runs at 1.7 s yet reports its grid time of 1.0 s, and the third, due then
    // with a zero wait, reports 1.5 s.
    EXPECT_EQ(dueTimes, (std::vector<long long>{0, 500'000, 1'000'000, 1'500'000}));
}

TEST(ClickEngineValidation, RejectsBadInputBeforeAnythingChanges) {
    struct Case {
        const char* name;
        Config config;
        std::optional<std::vector<Config>> sequence;
        QString error;
    };
    // The config is checked before the sequence, fields in the order bpm, beats per bar, beat
    // unit, and every sequence element is checked.
    const std::vector<Case> cases{
        {"bpm", config(0, 4), std::nullopt, "config.bpm: must be at least 1 (value: 0)"},
        {"beats per bar", config(120, 0), std::nullopt, "config.beatsPerBar: must be at least 1 (value: 0)"},
        {"beat unit", config(120, 4, -2), std::nullopt, "config.beatUnit: must be at least 1 (value: -2)"},
        {"first failure wins", config(0, 0, 0), std::nullopt, "config.bpm: must be at least 1 (value: 0)"},
        {"empty sequence", config(120, 4), std::vector<Config>{}, "configSequence: must not be empty (value: [])"},
        {"bad element", config(120, 4), std::vector<Config>{config(120, 4), config(120, 4), config(120, 4, 0)},
         "config.beatUnit: must be at least 1 (value: 0)"},
        {"bad config beside a good sequence", config(0, 4), std::vector<Config>{config(120, 4)},
         "config.bpm: must be at least 1 (value: 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        try {
            rig.start(c.config, c.sequence);
            ADD_FAILURE() << "no error";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.text(), c.error);
        }
        // Nothing started: no sound, no request and no clock start.
        EXPECT_FALSE(rig.engine.isRunning());
        EXPECT_TRUE(rig.output->calls.empty());
        EXPECT_TRUE(rig.scheduler->requests.empty());
        EXPECT_EQ(rig.clock->starts, 0);
    }
}

TEST(ClickEngineLifecycle, StartWhileRunningFailsAndLeavesTheRunUntouched) {
    Rig rig;
    rig.start(config(120, 4));
    ASSERT_TRUE(rig.scheduler->fire());
    try {
        rig.start(config(60, 3));
        ADD_FAILURE() << "no error";
    } catch (const StateError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Metronome click engine is already running."));
    }
    EXPECT_TRUE(rig.engine.isRunning());
    // The one pending request is the first run's own, so the refused start scheduled nothing.
    EXPECT_EQ(rig.scheduler->pending().size(), 1u);
    rig.playUntil(5);
    EXPECT_EQ(rig.positions().back(), (Position{2, 1, 1}));
    // The first run's tempo stands, so the refused config was never applied.
    EXPECT_EQ(rig.ticks.back().bpm, 120);
}

TEST(ClickEngineLifecycle, StopEndsTheRunAndIsHarmlessWhenIdle) {
    Rig rig;
    rig.engine.stop();
    EXPECT_FALSE(rig.engine.isRunning());

    rig.start(config(120, 4));
    rig.engine.stop();
    rig.engine.stop();
    EXPECT_FALSE(rig.engine.isRunning());
    EXPECT_TRUE(rig.scheduler->pending().empty());
    // The only request is the one scheduled after the first pulse, and the first stop cancels it.
    EXPECT_EQ(rig.scheduler->requests.size(), 1u);
    EXPECT_TRUE(rig.scheduler->requests.front()->cancelled);
}

TEST(ClickEngineLifecycle, StopFromATickSchedulesNothingMore) {
    for (const std::size_t stopAt : {1u, 3u}) {
        SCOPED_TRACE(stopAt);
        Rig rig;
        rig.alsoOnTick = [&](const MetronomeBeatTick&) {
            if (rig.ticks.size() == stopAt) rig.engine.stop();
        };
        rig.start(config(120, 4));
        while (rig.scheduler->fire()) {
        }
        EXPECT_EQ(rig.ticks.size(), stopAt);
        EXPECT_FALSE(rig.engine.isRunning());
        // start plays pulse 1 itself, so stopping at the k-th tick leaves k-1 requests; stopping
        // inside the first tick schedules none at all.
        EXPECT_EQ(rig.scheduler->requests.size(), stopAt - 1);
    }
}

TEST(ClickEngineLifecycle, RestartBeginsAtTheFirstPulseWithTheGridAndClockFromZero) {
    Rig rig;
    rig.start(config(120, 4));
    ASSERT_TRUE(rig.scheduler->fire(40'000us));
    ASSERT_TRUE(rig.scheduler->fire());
    rig.engine.stop();

    rig.start(config(90, 3));
    // Each start resets the clock, so two starts give two resets.
    EXPECT_EQ(rig.clock->resets, 2);
    // The restarted run's grid begins at zero although the old run had moved the clock.
    EXPECT_EQ(rig.engine.currentPulseDueTime(), 0us);
    EXPECT_EQ(rig.positions().back(), (Position{1, 1, 1}));
    EXPECT_EQ(rig.scheduler->requests.back()->delay, pulseInterval(config(90, 3)));
}

TEST(ClickEngineLifecycle, StopAndStartFromInsideATickLeaveOnePulseChain) {
    Rig rig;
    bool restarted = false;
    rig.alsoOnTick = [&](const MetronomeBeatTick&) {
        if (rig.ticks.size() == 3 && !restarted) {
            restarted = true;
            rig.engine.stop();
            // Calls the engine directly with a fresh recorder, so the new run's ticks land in the
            // same list.
            rig.engine.start(config(60, 2), {.onTick = rig.recorder()});
        }
    };
    rig.start(config(120, 4));
    ASSERT_TRUE(rig.scheduler->fire());
    ASSERT_TRUE(rig.scheduler->fire());  // third pulse: restart inside its tick
    // Only the new run's request is pending, so the old run scheduled nothing after the tick that
    // restarted it.
    EXPECT_EQ(rig.scheduler->pending().size(), 1u);
    rig.playUntil(rig.ticks.size() + 3);
    EXPECT_EQ(rig.scheduler->pending().size(), 1u);
    const auto positions = rig.positions();
    EXPECT_EQ(std::vector<Position>(positions.begin() + 3, positions.end()),
              (std::vector<Position>{{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1}}));
    EXPECT_EQ(rig.ticks.back().bpm, 60);
}

TEST(ClickEngineErrors, OutputOrTickErrorsOnLaterPulsesAreLoggedOnceAndTheRunKeepsItsGrid) {
    for (const bool fromOutput : {true, false}) {
        SCOPED_TRACE(fromOutput ? "output" : "tick callback");
        CapturingLogSink logs;
        Rig rig;
        rig.start(config(120, 4));
        if (fromOutput) {
            rig.output->failWith = "device gone";
        } else {
            rig.alsoOnTick = [](const MetronomeBeatTick&) { throw StateError(QStringLiteral("controller broke")); };
        }
        // Fired 10 ms late, so the next wait is 490,000 µs; a failing pulse still keeps the grid.
        ASSERT_TRUE(rig.scheduler->fire(10'000us));
        ASSERT_TRUE(rig.scheduler->fire());
        ASSERT_TRUE(rig.scheduler->fire());
        EXPECT_TRUE(rig.engine.isRunning());
        // Four ticks: start's first pulse, before any failure was set, and the three fired pulses.
        EXPECT_EQ(rig.ticks.size(), 4u);  // an output failure does not hide the pulse from the callback
        EXPECT_EQ(rig.delays(), (std::vector<long long>{500'000, 490'000, 500'000, 500'000}));
        // Three failing pulses produce a single severe log entry.
        EXPECT_EQ(logs.count(LogLevel::Severe, QStringLiteral("Unhandled async error.")), 1);
    }
}

TEST(ClickEngineErrors, FirstPulseErrorLeavesTheEngineIdleAndIsRethrown) {
    for (const bool fromOutput : {true, false}) {
        SCOPED_TRACE(fromOutput ? "output" : "tick callback");
        Rig rig;
        if (fromOutput) {
            rig.output->failWith = "device gone";
        } else {
            rig.alsoOnTick = [](const MetronomeBeatTick&) { throw StateError(QStringLiteral("controller broke")); };
        }
        // A failure on the first pulse comes back out of start itself instead of being logged.
        EXPECT_ANY_THROW(rig.start(config(120, 4)));
        EXPECT_FALSE(rig.engine.isRunning());
        EXPECT_TRUE(rig.scheduler->requests.empty());

        rig.output->failWith.reset();
        rig.alsoOnTick = nullptr;
        // A clean start afterwards works, so the failed start left no running state behind.
        rig.start(config(120, 4));
        EXPECT_TRUE(rig.engine.isRunning());
    }
}

TEST(ClickEngineRetune, ChangesSettingsFromTheNextPulseKeepingCountersAndGrid) {
    Rig rig;
    rig.alsoOnTick = [&](const MetronomeBeatTick& tick) {
        // Retuned during the tick of bar 1's fourth beat, so bar 2's downbeat is the first pulse
        // at 60 BPM in 3/4 with a low accent.
        if (tick.barIndex == 1 && tick.beatIndex == 4) rig.engine.retune(config(60, 3, 4, Subdivision::one, {L}));
    };
    rig.start(config(120, 4, 4, Subdivision::one, {H}));
    rig.playUntil(8);
    EXPECT_EQ(rig.positions(), (std::vector<Position>{{1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {1, 4, 1},
                                                      {2, 1, 1}, {2, 2, 1}, {2, 3, 1}, {3, 1, 1}}));
    EXPECT_EQ(rig.sounds, "HNNNLNNL");
    // The wait after beat 4 is still 500,000 µs: it belongs to the pulse that asked for it, and
    // the new interval starts from the next wait.
    EXPECT_EQ(rig.delays(), (std::vector<long long>{500'000, 500'000, 500'000, 500'000, 1'000'000, 1'000'000,
                                                    1'000'000, 1'000'000}));
    EXPECT_EQ(rig.clock->resets, 1);
    // Pulses sound at 0, 0.5, 1.0, 1.5, then 2, 3, 4 and 5 s, and the retune left the clock
    // unreset.
    EXPECT_EQ(rig.engine.currentPulseDueTime(), 5'000'000us);
}

TEST(ClickEngineRetune, CountersBeyondTheNewSettingsBeginTheNextBeatOrBar) {
    struct Case {
        const char* name;
        Config from, to;
        std::vector<Position> positions;
    };
    // At (1,3,1) four beats become two, so the next beat, 4, is past the bar and starts bar 2; at
    // (1,1,3) four pulses become two, so pulse 4 starts beat 2.
    for (const auto& c : std::vector<Case>{
             {"fewer beats", config(120, 4), config(120, 2), {{1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {2, 1, 1}, {2, 2, 1}, {3, 1, 1}}},
             {"fewer pulses", config(120, 2, 4, Subdivision::four), config(120, 2, 4, Subdivision::two),
              {{1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {1, 2, 1}, {1, 2, 2}, {2, 1, 1}}},
         }) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.start(c.from);
        rig.playUntil(3);
        rig.engine.retune(c.to);
        rig.playUntil(c.positions.size());
        EXPECT_EQ(rig.positions(), c.positions);
    }
}

TEST(ClickEngineRetune, ABarBegunByAnOverflowingBeatStartsOnItsSoundedDownbeat) {
    struct Case {
        const char* name;
        Config from;
        std::optional<std::vector<Config>> fromSequence;
        Config to;
        std::optional<std::vector<Config>> toSequence;
        std::size_t retuneAfter;  // ticks reported before the retune
        MetronomeBeatTick next;   // the pulse after it
    };
    const Config fourFour = config(120, 4, 4, Subdivision::four, {H, N});
    const Config twoFour = config(120, 2, 4, Subdivision::four, {H, N});
    const Config threeFourByTwo = config(120, 3, 4, Subdivision::two, {H, N});
    // Ten ticks in 4/4 by four end at (1,3,2); under two beats, beat 3 cannot exist, so bar 2
    // begins. With a new sequence, bar 2 takes its second element, 3/4 by two. Eleven ticks end at
    // (1,3,3), where pulse 4 overflows the beat and then the bar.
    for (const auto& c : std::vector<Case>{
             {"at (1,3,2) to 2/4", fourFour, std::nullopt, twoFour, std::nullopt, 10, {2, 1, 1, 4, H, 120, 2, 4}},
             {"sequence at (1,3,2)", fourFour, std::vector<Config>{fourFour, fourFour}, twoFour,
              std::vector<Config>{twoFour, threeFourByTwo}, 10, {2, 1, 1, 2, H, 120, 3, 4}},
             {"at (1,3,3) to 2/4 by two", fourFour, std::nullopt, config(120, 2, 4, Subdivision::two, {H, N}),
              std::nullopt, 11, {2, 1, 1, 2, H, 120, 2, 4}},
         }) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.start(c.from, c.fromSequence);
        rig.playUntil(c.retuneAfter);
        rig.engine.retune(c.to, c.toSequence);
        rig.playUntil(c.retuneAfter + 1);
        EXPECT_EQ(rig.ticks.back(), c.next);
        // The bar begun by the overflow sounds its high downbeat, not a subdivision pulse.
        EXPECT_EQ(rig.sounds.back(), 'H');
    }
}

TEST(ClickEngineRetune, SequenceIsIndexedByTheRunsBarAndBadInputChangesNothing) {
    Rig rig;
    rig.start(config(120, 1));
    rig.playUntil(2);  // bars 1 and 2
    EXPECT_THROW(rig.engine.retune(config(120, 0)), ArgumentError);
    EXPECT_THROW(rig.engine.retune(config(120, 1), std::vector<Config>{}), ArgumentError);
    // The sequence is indexed by the run's bar number: after two bars, bar 3 takes the third
    // element, 130, and bar 5 repeats the last, 140.
    rig.engine.retune(config(1, 1), std::vector<Config>{config(100, 1), config(110, 1), config(130, 1), config(140, 1)});
    rig.playUntil(5);
    EXPECT_EQ(rig.ticks[2].bpm, 130);
    EXPECT_EQ(rig.ticks[3].bpm, 140);
    EXPECT_EQ(rig.ticks[4].bpm, 140);

    rig.engine.stop();
    try {
        rig.engine.retune(config(120, 4));
        ADD_FAILURE() << "no error";
    } catch (const StateError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Metronome click engine is not running."));
    }
}

// elapsed() counts only between start and stop, carries on from the frozen value after a restart,
// and reset brings it back to zero.
TEST(StopwatchMetronomeRunClock, CountsOnlyWhileStartedAndResetsToZero) {
    StopwatchMetronomeRunClock clock;
    EXPECT_EQ(clock.elapsed(), 0us);
    clock.start();
    std::this_thread::sleep_for(2ms);
    clock.stop();
    const auto frozen = clock.elapsed();
    EXPECT_GE(frozen, 2ms);
    std::this_thread::sleep_for(2ms);
    EXPECT_EQ(clock.elapsed(), frozen);
    clock.start();  // counts on from where it stopped
    EXPECT_GE(clock.elapsed(), frozen);
    clock.reset();
    clock.stop();
    clock.reset();
    EXPECT_EQ(clock.elapsed(), 0us);
}

// The engine on its real scheduler and the UI loop.
TEST(ClickEngineOnTheEventLoop, PlaysEveryPulseInOrderOnItsOwnScheduler) {
    const auto output = std::make_shared<RecordingClickOutput>();
    MetronomeClickEngine engine(output);
    std::vector<Position> positions;
    // At 1,200 BPM, 2 beats by two, each pulse is 240,000,000 / (1,200 × 4 × 2) = 25,000 µs apart;
    // the run stops itself on its ninth tick.
    engine.start(config(1'200, 2, 4, Subdivision::two, {H, N}), {.onTick = [&](const MetronomeBeatTick& t) {
                     positions.emplace_back(t.barIndex, t.beatIndex, t.pulseIndex);
                     if (positions.size() == 9) engine.stop();
                 }});
    ASSERT_TRUE(testing::runLoopUntil([&] { return !engine.isRunning(); }));
    // Spinning the loop longer than one interval after the stop shows no further pulse arrives.
    testing::runLoopFor(30ms);
    EXPECT_EQ(output->calls, "HSNSHSNSH");
    EXPECT_EQ(positions.back(), (Position{3, 1, 1}));
}

TEST(ClickEngineOnTheEventLoop, SpawnerThatAlwaysFailsStillKeepsThePulsesApart) {
    const auto output = std::make_shared<RecordingClickOutput>();
    // Every worker request throws, and the pulses below must still be spaced by their delays.
    const auto failing = std::make_shared<PrecisionMetronomeScheduler>(
        [](const PrecisionScheduleRequest&) -> QFuture<std::shared_ptr<PrecisionScheduleWorker>> {
            throw std::runtime_error("no threads left");
        });
    MetronomeClickEngine engine(output, failing);
    std::vector<std::chrono::steady_clock::time_point> times;
    // At 1,200 BPM in 4/4 each pulse is 50 ms apart.
    engine.start(config(1'200, 4), {.onTick = [&](const MetronomeBeatTick&) {
                     times.push_back(std::chrono::steady_clock::now());
                     if (times.size() == 4) engine.stop();
                 }});
    ASSERT_TRUE(testing::runLoopUntil([&] { return !engine.isRunning(); }));
    EXPECT_GE(times.back() - times.front(), 150ms);  // three 50 ms waits, not a burst
}

TEST(ClickEngineOnTheEventLoop, ZeroIntervalPulsesGoOnePerEventAndTimersStillRun) {
    const auto output = std::make_shared<RecordingClickOutput>();
    MetronomeClickEngine engine(output);
    const auto zero = config(1'000'000, 4, 1'000, Subdivision::eight);
    ASSERT_EQ(pulseInterval(zero), 0us);
    engine.start(zero);
    // Even with a zero wait, the following pulses run from the event loop, not inside start.
    EXPECT_EQ(output->calls.size(), 1u);  // start never runs the following pulses itself

    // On a busy machine the timer may be due before the loop first turns, so wait for both: a
    // timer that runs while pulses keep going one per event.
    bool timerRan = false;
    QTimer::singleShot(5ms, [&] { timerRan = true; });
    // Waits up to two seconds for both a timer callback and more pulses, so zero-wait pulses must
    // not starve other events.
    EXPECT_TRUE(testing::runLoopUntil([&] { return timerRan && output->calls.size() > 1; }, 2s));
    engine.stop();
    EXPECT_TRUE(timerRan);
    EXPECT_GT(output->calls.size(), 1u);
}

}  // namespace
}  // namespace orvanta
