/*
 * Tests AudioEngineLiveMetronomeTransport against a fake audio engine and a manual scheduler. The
 * fixture moves the fake engine's output clock forward by the scheduler's next delay, plus any
 * lateness, before firing each pulse. This keeps the output clock and the pulse grid in step under
 * the test's control. Engine calls are recorded as text such as "playClick high @1000000" and
 * compared in order. Ticks are paired with the pulse time the transport reported at each tick. A
 * last test covers AudioEngineRunClock on its own.
 */
#include "features/live/audio_engine_live_metronome_transport.h"

#include "core/errors/orvanta_error.h"
#include "features/live/fake_audio_engine.h"
#include "features/live/manual_scheduler.h"
#include "support/await_task.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;
using std::chrono::microseconds;

namespace {

struct TransportFixture {
    std::shared_ptr<FakeAudioEngine> engine = std::make_shared<FakeAudioEngine>();
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    AudioEngineLiveMetronomeTransport transport{engine, scheduler};
    std::vector<MetronomeBeatTick> ticks;
    std::vector<std::optional<AudioClockTime>> tickTimes;

    // The pulse time is read inside the tick callback, so each tick is paired with the due time of
    // the pulse that produced it, not with the moment it was handled.
    LiveMetronomeTransport::TickCallback recorder() {
        return [this](const MetronomeBeatTick& tick) {
            ticks.push_back(tick);
            tickTimes.push_back(transport.currentPulseTime());
        };
    }
    void start(LiveMetronomeTransportConfig config = {},
               std::optional<std::vector<MetronomeClickEngineConfig>> sequence = std::nullopt) {
        awaitTask(transport.start(std::move(config), recorder(), std::move(sequence)));
    }
    // Runs the next pulse with the output clock `lateBy` past the time it was asked for.
    void firePulse(microseconds lateBy = microseconds(0)) {
        // The clock is moved before the pulse fires, so the transport sees an output time exactly
        // `lateBy` past the time it asked for. Firing is asserted, so a missing pending pulse
        // fails the test.
        engine->clock += scheduler->nextDelay() + lateBy;
        ASSERT_TRUE(scheduler->fireNext());
    }
    // Hands back the recorded calls and empties the list, so later checks see only calls made
    // after this point.
    QStringList takeCalls() { return std::exchange(engine->calls, {}); }
};

// At 120 BPM with no subdivision, pulses fall 500,000 us apart. The two-level accent pattern makes
// beat 1 high and beat 2 normal. A volume of 80 percent reaches the engine as 0.8.
LiveMetronomeTransportConfig hypeAt80() {
    return LiveMetronomeTransportConfig{.bpm = 120,
                                        .beatsPerBar = 4,
                                        .beatUnit = 4,
                                        .subdivision = Subdivision::one,
                                        .accentPattern = {AccentLevel::high, AccentLevel::normal},
                                        .clickSoundSet = ClickSoundSet::hype,
                                        .masterVolumePercent = 80};
}

}  // namespace

// Start must run initialise, load, select and volume in that order, then sound the first click at
// the current output time. That first click and its tick happen before the start task completes.
TEST(AudioEngineLiveMetronomeTransport, FirstStartPreparesTheEngineAndSoundsTheFirstPulseBeforeCompleting) {
    TransportFixture f;
    f.engine->clock = AudioClockTime(1'000'000);
    f.start(hypeAt80());
    EXPECT_TRUE(f.transport.isRunning());
    EXPECT_EQ(f.takeCalls(), (QStringList{"initialize", "loadClickSoundSet hype", "selectClickSoundSet hype",
                                          "setMasterVolume 0.8", "playClick high @1000000"}));
    ASSERT_EQ(f.ticks.size(), 1u);
    EXPECT_EQ(f.ticks[0], (MetronomeBeatTick{1, 1, 1, 1, AccentLevel::high, 120, 4, 4}));
    EXPECT_EQ(f.tickTimes[0], AudioClockTime(1'000'000));
}

TEST(AudioEngineLiveMetronomeTransport, ClicksCarryTheirPulseDueTimeEvenWhenTheLoopRunsLate) {
    TransportFixture f;
    f.engine->clock = AudioClockTime(1'000'000);
    f.start(hypeAt80());
    f.takeCalls();
    // Firing 3,000 us late still places the click on the grid, at 1,000,000 + 500,000 = 1,500,000,
    // and not at 1,503,000.
    f.firePulse(microseconds(3'000));
    EXPECT_EQ(f.takeCalls(), QStringList{"playClick normal @1500000"});
    EXPECT_EQ(f.tickTimes.back(), AudioClockTime(1'500'000));
    // The lateness is absorbed by the next wait, so the grid holds.
    EXPECT_EQ(f.scheduler->nextDelay(), microseconds(497'000));
}

// The first bar is 2/4 at 120 BPM, subdivided in two, so pulses fall 250,000 us apart. Its beat 2
// is muted. The second entry is one beat per bar at 60 BPM. The clock starts at 0, and mid(4)
// drops the four set-up calls. The muted beat at 500,000 is reported as a tick but makes no call,
// which gives six ticks for five sounded clicks. The sixth tick is still low at 60 BPM, so after
// its last entry the sequence stays on that entry rather than starting over.
TEST(AudioEngineLiveMetronomeTransport, PlaysAPerBarSequenceThroughTheFourClickCalls) {
    TransportFixture f;
    const std::vector<MetronomeClickEngineConfig> sequence{
        {120, 2, 4, Subdivision::two, {AccentLevel::high, AccentLevel::mute}},
        {60, 1, 4, Subdivision::one, {AccentLevel::low}}};
    f.start(hypeAt80(), sequence);
    for (int i = 0; i < 5; ++i) f.firePulse();
    EXPECT_EQ(f.takeCalls().mid(4), (QStringList{"playClick high @0", "playSubdivisionClick @250000",
                                                 "playSubdivisionClick @750000", "playClick low @1000000",
                                                 "playClick low @2000000"}));
    ASSERT_EQ(f.ticks.size(), 6u);
    EXPECT_EQ(f.ticks[2], (MetronomeBeatTick{1, 2, 1, 2, AccentLevel::mute, 120, 2, 4}));  // muted, still reported
    EXPECT_EQ(f.ticks[5], (MetronomeBeatTick{3, 1, 1, 1, AccentLevel::low, 60, 1, 4}));
}

// stopAllAudio stops the transport and makes exactly one engine stop call. The second start reuses
// the initialised engine.
TEST(AudioEngineLiveMetronomeTransport, InitializesTheEngineOnlyOnItsFirstStart) {
    TransportFixture f;
    f.start(hypeAt80());
    awaitTask(f.transport.stopAllAudio());
    EXPECT_FALSE(f.transport.isRunning());
    f.start(hypeAt80());
    EXPECT_EQ(f.engine->calls.count("initialize"), 1);
    EXPECT_EQ(f.engine->calls.count("stop"), 1);
}

// A second start while running must throw StateError before touching the engine. The scheduled
// next pulse is kept, so the click carries on.
TEST(AudioEngineLiveMetronomeTransport, SecondStartWhileRunningFailsAndLeavesTheClickAlone) {
    TransportFixture f;
    f.start(hypeAt80());
    f.takeCalls();
    try {
        f.start(hypeAt80());
        ADD_FAILURE() << "second start succeeded";
    } catch (const StateError& error) {
        EXPECT_EQ(error.text(), "Live metronome transport is already running.");
    }
    EXPECT_TRUE(f.engine->calls.isEmpty());
    EXPECT_TRUE(f.transport.isRunning());
    EXPECT_TRUE(f.scheduler->hasPending());
}

// Each case sets up one failure and checks the same outcome: the error text reaches the caller,
// the transport is not running, no pulse is pending and no click was played. The "sequence
// element" case fails on the second entry, so every entry is validated, not just the first. The
// "first click" case shows that a failing first click also undoes the start.
TEST(AudioEngineLiveMetronomeTransport, FailuresReachTheCallerAndStartNothing) {
    struct Case {
        const char* what;
        std::function<void(TransportFixture&)> arrange;
        LiveMetronomeTransportConfig config;
        std::optional<std::vector<MetronomeClickEngineConfig>> sequence;
        QString text;
    };
    auto zeroBpm = hypeAt80();
    zeroBpm.bpm = 0;
    const std::vector<Case> cases{
        {"engine down", [](TransportFixture& f) { f.engine->initializeStarts = false; }, hypeAt80(), std::nullopt,
         "Audio engine is not available. Cannot start playback."},
        {"initialize", [](TransportFixture& f) { f.engine->initializeError = "No audio output device."; }, hypeAt80(),
         std::nullopt, "No audio output device."},
        {"kit", [](TransportFixture& f) { f.engine->loadError = "Missing asset hype"; }, hypeAt80(), std::nullopt,
         "Missing asset hype"},
        {"tempo", [](TransportFixture&) {}, zeroBpm, std::nullopt, "config.bpm: must be at least 1 (value: 0)"},
        {"sequence element", [](TransportFixture&) {}, hypeAt80(),
         std::vector<MetronomeClickEngineConfig>{{120, 4, 4}, {120, 4, 0}}, "config.beatUnit: must be at least 1 (value: 0)"},
        {"first click", [](TransportFixture& f) { f.engine->clickError = "Click sound set ClickSoundSet.hype is not loaded."; },
         hypeAt80(), std::nullopt, "Click sound set ClickSoundSet.hype is not loaded."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TransportFixture f;
        c.arrange(f);
        try {
            f.start(c.config, c.sequence);
            ADD_FAILURE() << "start succeeded";
        } catch (const OrvantaError& error) {
            EXPECT_EQ(error.text(), c.text);
        }
        EXPECT_FALSE(f.transport.isRunning());
        EXPECT_FALSE(f.scheduler->hasPending());
        EXPECT_TRUE(f.engine->calls.filter("playClick").isEmpty());
    }
}

// An empty sequence is rejected with an ArgumentError naming the sequence parameter, not with a
// field-level config error.
TEST(AudioEngineLiveMetronomeTransport, EmptySequenceIsRefusedAsAnArgumentError) {
    TransportFixture f;
    try {
        f.start(hypeAt80(), std::vector<MetronomeClickEngineConfig>{});
        ADD_FAILURE() << "start succeeded";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.name(), "configSequence");
        EXPECT_EQ(error.message(), "must not be empty");
    }
}

// Closing a latch halts the start inside initialise or inside the kit load. Stop is called while
// the start is halted. Opening the latch lets the start resume, but it must end without running,
// selecting the kit or sounding anything. In the initialise case the halted initialise still
// completes, which is why the later start does not initialise again.
TEST(AudioEngineLiveMetronomeTransport, StopCancelsAStartStillInProgress) {
    for (bool duringLoad : {false, true}) {
        SCOPED_TRACE(duringLoad ? "during the kit load" : "during initialize");
        TransportFixture f;
        ManualLatch& latch = duringLoad ? f.engine->loadLatch : f.engine->initializeLatch;
        latch.close();
        auto starting = f.transport.start(hypeAt80(), f.recorder());
        f.transport.stop();
        latch.open();
        awaitTask(std::move(starting));
        EXPECT_FALSE(f.transport.isRunning());
        EXPECT_TRUE(f.ticks.empty());
        EXPECT_TRUE(f.engine->calls.filter("playClick").isEmpty());
        EXPECT_TRUE(f.engine->calls.filter("selectClickSoundSet").isEmpty());
        // The next start still works, and does not initialise the engine again once that succeeded.
        f.start(hypeAt80());
        EXPECT_TRUE(f.transport.isRunning());
        EXPECT_EQ(f.engine->calls.count("initialize"), 1);
    }
}

TEST(AudioEngineLiveMetronomeTransport, StopEndsTheClickAndIsHarmlessWhenIdle) {
    TransportFixture f;
    // Stop before any start makes no engine calls.
    f.transport.stop();
    EXPECT_TRUE(f.engine->calls.isEmpty());
    f.start(hypeAt80());
    f.transport.stop();
    EXPECT_FALSE(f.transport.isRunning());
    EXPECT_FALSE(f.scheduler->hasPending());
    EXPECT_EQ(f.transport.currentPulseTime(), std::nullopt);
    EXPECT_EQ(f.engine->calls.count("stop"), 0);  // the engine's sounds are left to stopAllAudio
}

// The retune takes effect after the wait already scheduled at 120 BPM. The fired pulse is the
// first at 60 BPM, so the next wait is a full second.
TEST(AudioEngineLiveMetronomeTransport, RetuneChangesTheTempoFromTheNextPulseOnTheSameGrid) {
    TransportFixture f;
    f.start(hypeAt80());
    f.transport.retune(MetronomeClickEngineConfig{60, 4, 4, Subdivision::one, {AccentLevel::high}});
    f.firePulse();  // the wait already scheduled keeps 120 BPM
    EXPECT_EQ(f.scheduler->nextDelay(), microseconds(1'000'000));
    EXPECT_EQ(f.ticks.back().bpm, 60);
}

// Each case fires the second pulse with the given lateness. The due time is 500,000. 20,000 +
// 11,610 = 31,610 us late still sounds, while 31,611 us is skipped and counted. The tick is
// reported either way.
TEST(AudioEngineLiveMetronomeTransport, PulsesTooLateForTheirFrameAreReportedButNotSounded) {
    // The bound: output latency (20 ms here) plus one buffer (11,610 us) behind the output clock.
    struct Case {
        const char* what;
        microseconds lateBy;
        bool sounds;
    };
    for (const auto& c : std::vector<Case>{{"on time", microseconds(0), true},
                                           {"at the bound", microseconds(31'610), true},
                                           {"1 us beyond it", microseconds(31'611), false}}) {
        SCOPED_TRACE(c.what);
        TransportFixture f;
        f.engine->latency = microseconds(20'000);
        f.start(hypeAt80());
        f.takeCalls();
        f.firePulse(c.lateBy);
        EXPECT_EQ(f.takeCalls(), c.sounds ? QStringList{"playClick normal @500000"} : QStringList{});
        EXPECT_EQ(f.ticks.size(), 2u);
        EXPECT_EQ(f.transport.skippedClickCount(), c.sounds ? 0u : 1u);
    }
}

// With pulses every 250,000 us and the start click at 0, the clock jumps to 1,000,000 + 250,000 =
// 1,250,000. The pulses due at 250,000, 500,000, 750,000 and 1,000,000 are all past the 31,610 us
// bound, so they are skipped. The pulse at 1,250,000 is on time and sounds. That makes 1 + 4 + 1 =
// 6 ticks.
TEST(AudioEngineLiveMetronomeTransport, AStalledLoopCatchesUpSilentlyAndResumesOnTheGrid) {
    TransportFixture f;
    f.engine->latency = microseconds(20'000);
    LiveMetronomeTransportConfig config = hypeAt80();
    config.subdivision = Subdivision::two;  // pulses every 250 ms: a 1 s stall leaves four overdue
    f.start(config);
    f.takeCalls();
    f.engine->clock += microseconds(1'000'000) + f.scheduler->nextDelay();
    // The engine fires the overdue pulses at once; each is reported, none sounds.
    while (f.scheduler->nextDelay() == microseconds(0) || f.ticks.size() == 1) ASSERT_TRUE(f.scheduler->fireNext());
    EXPECT_EQ(f.ticks.size(), 6u);
    EXPECT_EQ(f.transport.skippedClickCount(), 4u);
    EXPECT_EQ(f.takeCalls(), QStringList{"playSubdivisionClick @1250000"});  // the pulse due now still sounds
    f.firePulse();
    EXPECT_EQ(f.takeCalls(), QStringList{"playClick normal @1500000"});
}

// While started, elapsed time follows the output clock. While stopped, it is frozen. audioTimeAt
// maps an elapsed time back to output time. After the 1,000 us pause the mapping shifts by that
// pause: now 14,000 minus elapsed 3,000 gives an anchor of 11,000. Reset while running re-anchors
// at the current output time.
TEST(AudioEngineRunClock, FollowsTheOutputClockAndMapsElapsedTimeBack) {
    AudioClockTime now(10'000);
    AudioEngineRunClock clock([&] { return now; });
    // Before any start, elapsed time is zero.
    EXPECT_EQ(clock.elapsed(), microseconds(0));
    clock.reset();
    clock.start();
    now += microseconds(2'500);
    EXPECT_EQ(clock.elapsed(), microseconds(2'500));
    EXPECT_EQ(clock.audioTimeAt(microseconds(500'000)), AudioClockTime(510'000));
    clock.stop();
    now += microseconds(1'000);
    EXPECT_EQ(clock.elapsed(), microseconds(2'500));  // frozen while stopped
    clock.start();
    now += microseconds(500);
    EXPECT_EQ(clock.elapsed(), microseconds(3'000));
    EXPECT_EQ(clock.audioTimeAt(clock.elapsed()), now);
    clock.reset();
    EXPECT_EQ(clock.elapsed(), microseconds(0));
    EXPECT_EQ(clock.audioTimeAt(microseconds(0)), now);
}
