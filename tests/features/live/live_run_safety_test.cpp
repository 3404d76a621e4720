// Play pressed many times, stops at every await of a start, outside stops and context changes:
// never two runs, never a click under "Stopped".
#include "features/live/live_controller_fixture.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;
using namespace std::chrono_literals;
using Type = SetlistTransitionStepType;

namespace {

// Contexts with songs of every kind of start: a plain song, a song with count-in, a setlist whose
// steps are an audio cue, a manual wait, a pause and a count-in, and the practice metronome.
void storeSongs(LiveFixture& f) {
    f.songs->put(liveSong("plain", 4));
    f.songs->put(liveSong("counted", 4, 2));
    f.setlists->setlists["set"] =
        Setlist{.id = "set",
                .items = {item("plain", {step(Type::audio, 0, AudioCue{.type = AudioCueType::highPulse})}),
                          item("counted", {step(Type::manual), step(Type::pauseTimer, 2), step(Type::countInBars, 1)})}};
}

// Maps a phase's name to a view context; any other name, including "metronome", falls back to the
// practice metronome.
LiveViewContext contextNamed(LiveFixture& f, const QString& name) {
    if (name == "song") return SongViewContext{f.songs->songs["plain"]};
    if (name == "count-in") return SongViewContext{f.songs->songs["counted"]};
    if (name == "setlist") return SetlistViewContext{f.setlists->setlists["set"]};
    return MetronomeViewContext{};
}

// Every click's time, in the order they were asked for.
std::vector<long long> clickTimes(const QStringList& trace) {
    std::vector<long long> times;
    static const QRegularExpression click("^play(Click \\w+|SubdivisionClick) @(\\d+)$");
    for (const auto& line : trace) {
        const auto match = click.match(line);
        // The raw @ values are kept, since the checks here need only their order.
        if (match.hasMatch()) times.push_back(match.captured(2).toLongLong());
    }
    return times;
}

// One run at most: the clicks keep one grid (strictly later each time), and once the screen shows
// "Stopped" nothing clicks, for ten seconds after.
void expectOneRunAndSilenceWhenStopped(LiveFixture& f) {
    f.run(10s);
    const QStringList trace = f.take();
    const auto times = clickTimes(trace);
    // Clicks must be asked for at strictly later times; a second run laying its own grid is
    // expected to break that order.
    for (std::size_t i = 1; i < times.size(); ++i) ASSERT_LT(times[i - 1], times[i]) << "two grids at click " << i;
    const LiveScreenState& state = f.controller->state();
    // The silence check runs only when every busy flag is off; otherwise a live run is allowed to
    // keep clicking.
    if (!state.isPlaying && !state.isStarting && !state.isTransitioning && !state.isWaitingForManualAdvance) {
        EXPECT_FALSE(f.transport->isRunning());
        f.run(10s);
        EXPECT_TRUE(clickTimes(f.take()).empty()) << "a click under Stopped";
    }
}

}  // namespace

TEST(LiveRunSafety, TenPlayPressesWithinFiftyMillisecondsInAnyPhaseLeaveOneRunOrSilence) {
    struct Phase {
        const char* context;
        std::function<void(LiveFixture&)> reach;  // from stopped into the phase
    };
    // Each phase brings a fresh controller from stopped into one moment of a run. Held latches
    // keep it inside a start or an audio cue, or inside a stop that is still pending. The 8500 ms
    // runs reach the setlist's manual wait, and after a further Play, 500 ms lands in the pause
    // and 2500 ms in the count-in.
    const std::vector<Phase> phases{
        {"song", [](LiveFixture&) {}},
        {"song", [](LiveFixture& f) { f.play(); }},
        {"song", [](LiveFixture& f) { f.engine->prepareLatch.close(); f.play(); }},
        {"count-in", [](LiveFixture& f) { f.play(); f.pulses(2); }},
        {"setlist", [](LiveFixture& f) { f.engine->cueLatch.close(); f.play(); }},  // audio cue
        {"setlist", [](LiveFixture& f) { f.play(); f.run(1s); }},                   // song
        {"setlist", [](LiveFixture& f) { f.play(); f.run(8500ms); }},               // manual wait
        {"setlist", [](LiveFixture& f) { f.play(); f.run(8500ms); f.play(); f.run(500ms); }},    // pause
        {"setlist", [](LiveFixture& f) { f.play(); f.run(8500ms); f.play(); f.run(2500ms); }},   // count-in
        {"metronome", [](LiveFixture& f) { f.play(); f.run(1s); }},
        {"metronome", [](LiveFixture& f) { f.engine->stopLatch.close(); f.play(); f.play(); }},  // stop pending
    };
    // Both an odd and an even number of presses are tried, so the run both ends up playing and
    // ends up stopped.
    for (int presses : {9, 10}) {
        for (std::size_t i = 0; i < phases.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << phases[i].context << " phase " << i << ", " << presses << " presses");
            LiveFixture f;
            storeSongs(f);
            f.create(contextNamed(f, phases[i].context));
            phases[i].reach(f);
            for (int press = 0; press < presses; ++press) {
                f.controller->togglePlayback();
                // 5 ms between presses keeps all ten within 50 ms.
                f.run(5ms);
            }
            // Every latch is opened afterwards, so any held start, cue or stop finishes before
            // settle and the checks.
            f.engine->prepareLatch.open();
            f.engine->cueLatch.open();
            f.engine->stopLatch.open();
            f.settle();
            expectOneRunAndSilenceWhenStopped(f);
        }
    }
}

TEST(LiveRunSafety, AStopAtAnyAwaitOfAStartLeavesItClickless) {
    struct Await {
        const char* name;
        std::function<ManualLatch&(LiveFixture&)> latch;
    };
    // Each latch holds one await of a start. The stop arrives while it is held, and the start must
    // see it after resuming.
    const std::vector<Await> awaits{
        {"loading the plan", [](LiveFixture& f) -> ManualLatch& { return f.songs->latch; }},
        {"preparing the backing audio", [](LiveFixture& f) -> ManualLatch& { return f.engine->prepareLatch; }},
        {"initialising the engine", [](LiveFixture& f) -> ManualLatch& { return f.engine->initializeLatch; }},
        {"loading the click kit", [](LiveFixture& f) -> ManualLatch& { return f.engine->loadLatch; }},
        {"the previous stop", [](LiveFixture& f) -> ManualLatch& { return f.engine->stopLatch; }},
    };
    for (const char* context : {"song", "setlist", "metronome"}) {
        for (const auto& await : awaits) {
            const bool afterAStop = std::string(await.name) == "the previous stop";
            // This case needs a Play press after a stop; in a setlist that press continues the
            // setlist, so the case is skipped there.
            if (afterAStop && std::string(context) == "setlist") continue;  // Play there continues the setlist
            SCOPED_TRACE(::testing::Message() << context << ", " << await.name);
            LiveFixture f;
            storeSongs(f);
            Song song = f.songs->songs["plain"];
            // Linked audio is given to plain so that its start has a backing-audio preparation to
            // hold.
            song.linkedAudio = LinkedAudioFile{.filePath = "/plain.wav"};
            f.songs->put(song);
            f.create(contextNamed(f, context));
            if (afterAStop) {
                f.play();
                // After the second press the engine stop is still running, and the held stopLatch
                // keeps it there through the next Play.
                f.play();  // a stop whose engine stop is still running
            }
            await.latch(f).close();
            f.play();
            f.controller->handleExternalAudioStop();
            await.latch(f).open();
            f.settle();
            const LiveScreenState& state = f.controller->state();
            EXPECT_FALSE(state.isPlaying || state.isStarting || state.isTransitioning);
            EXPECT_FALSE(f.transport->isRunning());
            // Clears the trace so that only the following 5 s are checked for clicks.
            f.take();
            f.run(5s);
            EXPECT_TRUE(clickTimes(f.take()).empty());
        }
    }
}

TEST(LiveRunSafety, AnOutsideStopEndsEveryPhaseButStoppedWithOneStoppedState) {
    struct Phase {
        const char* context;
        std::function<void(LiveFixture&)> reach;
        bool acts;
    };
    // acts marks phases where an outside stop has something to end; from stopped it must publish
    // nothing.
    const std::vector<Phase> phases{
        {"song", [](LiveFixture&) {}, false},
        {"song", [](LiveFixture& f) { f.engine->loadLatch.close(); f.play(); }, true},  // starting
        {"song", [](LiveFixture& f) { f.play(); f.pulses(2); }, true},
        {"count-in", [](LiveFixture& f) { f.play(); f.pulses(2); }, true},
        {"setlist", [](LiveFixture& f) { f.engine->cueLatch.close(); f.play(); }, true},  // audio cue
        {"setlist", [](LiveFixture& f) { f.play(); f.run(1s); }, true},                   // song
        {"setlist", [](LiveFixture& f) { f.play(); f.run(8500ms); }, true},               // manual wait
        {"setlist", [](LiveFixture& f) { f.play(); f.run(8500ms); f.play(); f.run(500ms); }, true},   // pause
        {"setlist", [](LiveFixture& f) { f.play(); f.run(8500ms); f.play(); f.run(2500ms); }, true},  // count-in
        {"metronome", [](LiveFixture& f) { f.play(); f.run(1s); }, true},
    };
    for (std::size_t i = 0; i < phases.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << phases[i].context << " phase " << i);
        LiveFixture f;
        storeSongs(f);
        f.create(contextNamed(f, phases[i].context));
        phases[i].reach(f);
        // Clears earlier output so stateLines holds only what the outside stops caused.
        f.take();
        // A thousand outside stops must collapse into a single published state.
        for (int stop = 0; stop < 1000; ++stop) f.controller->handleExternalAudioStop();
        // Opening the held latches lets the interrupted start or cue finish, and it must not undo
        // the stop.
        f.engine->loadLatch.open();
        f.engine->cueLatch.open();
        f.settle();
        const QStringList states = f.stateLines();
        if (!phases[i].acts) {
            EXPECT_TRUE(states.isEmpty());
            continue;
        }
        ASSERT_EQ(states.size(), 1) << states.join("\n").toStdString();
        EXPECT_TRUE(f.logLines().contains("INFO External audio stop detected — resetting UI state."));
        const LiveScreenState& state = f.controller->state();
        EXPECT_FALSE(state.isPlaying || state.isStarting || state.isTransitioning || state.isWaitingForManualAdvance);
        f.take();
        f.run(10s);
        // No play or state line may appear in the 10 s after the stop.
        EXPECT_TRUE(f.take().filter(QRegularExpression("^(play|state)")).isEmpty()) << "something went on";
    }
}

TEST(LiveRunSafety, ANewContextDuringARunWaitsForTheStop) {
    LiveFixture f;
    storeSongs(f);
    f.create(contextNamed(f, "song"));
    f.play();
    f.pulses(1);
    Song other = liveSong("other", 2);
    other.startBpm = 77;
    // The new context is accepted during the run but not applied; the running song keeps its 120
    // BPM until the stop.
    f.controller->setLiveViewContext(SongViewContext{other});
    f.pulses(2);
    EXPECT_TRUE(f.controller->state().isPlaying);
    EXPECT_EQ(f.controller->state().bpm, 120);
    f.play();  // stop
    EXPECT_FALSE(f.controller->state().isPlaying);
    // After the stop the stored context takes over and shows the other song's 77 BPM.
    EXPECT_EQ(f.controller->state().bpm, 77);
}

TEST(LiveRunSafety, ASetlistShowsItsFirstPlayableSongsStartValuesOnceLoaded) {
    LiveFixture f;
    Song third = liveSong("third", 1);
    third.startBpm = 95;
    third.beatsPerBar = 3;
    f.songs->put(liveSong("first", 1));
    f.songs->put(third);
    // The held read keeps the setlist plan unloaded, so the screen shows the default 120 BPM and 4
    // beats per bar meanwhile.
    f.songs->latch.close();
    f.create(SetlistViewContext{Setlist{.id = "set", .items = {item("first", {}, false), item("first", {}, false),
                                                                 item("third")}}});
    EXPECT_EQ(f.controller->state().bpm, 120);
    EXPECT_EQ(f.controller->state().beatsPerBar, 4);
    f.songs->latch.open();
    f.settle();
    // The two disabled items are skipped, so the start values come from third, the first playable
    // song.
    EXPECT_EQ(f.controller->state().bpm, 95);
    EXPECT_EQ(f.controller->state().beatsPerBar, 3);
}
