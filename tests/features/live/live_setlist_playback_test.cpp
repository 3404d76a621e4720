// Setlists on the live controller, over the real transport and click engine on the fake engine.
#include "features/live/live_controller_fixture.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;
using namespace std::chrono_literals;
using Type = SetlistTransitionStepType;

namespace {

// Two one-bar 2/4 songs: A after a manual step, B after a 3 s pause and a one-bar count-in.
struct AbSetlist {
    LiveFixture f;
    Setlist setlist;

    explicit AbSetlist(bool transitions = true) {
        Song a = liveSong("a", 1);
        a.beatsPerBar = 2;
        Song b = liveSong("b", 1);
        b.beatsPerBar = 2;
        b.startBpm = 60;
        f.songs->put(a);
        f.songs->put(b);
        setlist = Setlist{.id = "set", .title = "Set",
                          .items = {item("a", {step(Type::manual)}),
                                    item("b", {step(Type::pauseTimer, 3), step(Type::countInBars, 1)})}};
        f.setlists->setlists["set"] = setlist;
        f.create(SetlistViewContext{setlist});
        f.controller->setTransitionsEnabled(transitions);
        f.take();
    }
};

}  // namespace

TEST(LiveSetlistPlayback, RunsEverySegmentAndLandsTheCountInOnTheSongsDownbeat) {
    AbSetlist s;
    LiveFixture& f = s.f;
    f.play();  // manual A
    f.play();  // continue: song A
    f.pulses(1);
    f.run(3000ms);  // pause B, then count-in B starts
    f.pulses(3);    // "-1" beat 2, the landing downbeat (song B bar 1), its beat 2
    f.settle();
    expectTrace(f.take(), (QStringList{
        "state +transitioning +waiting song 'Item a' 1/2 msg 'Press Play to continue'",
        "state -waiting",
        "state +starting -transitioning at 1[1] 0.0 msg -",
        "initialize",
        "loadClickSoundSet tock",
        "selectClickSoundSet tock",
        "setMasterVolume 0.8",
        "playClick high @0",
        "state +playing at 1[1] 1.1 accent high",
        "state -starting",
        "playClick normal @500000",
        "state at 1[1] 2.1 accent normal",
        "stop",
        "state +transitioning song 'Item b' 2/2 msg 'Pause: 00:03'",
        "state msg 'Pause: 00:02'",
        "state msg 'Pause: 00:01'",
        "state +starting 60bpm 2/4 at 1[-1] 0.0 msg 'Count-in: 1 bar'",
        "loadClickSoundSet tock",
        "selectClickSoundSet tock",
        "setMasterVolume 0.8",
        "playClick high @3500000",
        "state at 1[-1] 1.1 accent high",
        "state -starting",
        "playClick normal @4500000",
        "state at 1[-1] 2.1 accent normal",
        "playClick high @5500000",
        "state -transitioning at 1[1] 1.1 accent high msg -",
        "playClick normal @6500000",
        "state at 1[1] 2.1 accent normal",
        "stop",
        "stop",
        "state -playing at 1[] 2.1 song - -/-",
        "state msg 'Setlist complete'",
    }));
}

TEST(LiveSetlistPlayback, WithoutTransitionsPlaysTheSongsBackToBack) {
    AbSetlist s(false);
    LiveFixture& f = s.f;
    f.play();
    f.pulses(2);
    EXPECT_FALSE(f.pulse());
    expectTrace(f.stateLines(), (QStringList{
        "state +starting at 1[1] 0.0 song 'Item a' 1/2",
        "state +playing at 1[1] 1.1 accent high",
        "state -starting",
        "state at 1[1] 2.1 accent normal",
        "state +starting 60bpm 2/4 at 1[1] 0.0 song 'Item b' 2/2",
        "state at 1[1] 1.1 accent high",
        "state -starting",
        "state at 1[1] 2.1 accent normal",
        "state -playing at 1[] 2.1 song - -/-",
        "state msg 'Setlist complete'",
    }));
}
