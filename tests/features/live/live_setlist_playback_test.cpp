// Setlists on the live controller, over the real transport and click engine on the fake engine.
#include "features/live/live_controller_fixture.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;
using namespace std::chrono_literals;
using Type = SetlistTransitionStepType;

namespace {

// Each test builds songs and setlists in a LiveFixture, creates the live controller over a
// SetlistViewContext, then presses play and steps pulses or virtual time. It checks the published
// state lines and engine calls that the fixture records and that take() drains. AbSetlist stores
// the two-song setlist from storeAbSetlist, with transitions on or off. The first test's trace
// shows that setlist as a manual step before song A, then a 3-second pause and a one-bar count-in
// before song B. The cases cover timing across segments, stop and restart, song selection while
// stopped, failures to start, and the final stop.
struct AbSetlist {
    LiveFixture f;
    Setlist setlist;

    // The setlist is stored before the controller is created over it, and take() runs last so that
    // each test's trace starts with what its own play() causes rather than with setup calls.
    explicit AbSetlist(bool transitions = true) {
        setlist = storeAbSetlist(f);
        f.create(SetlistViewContext{setlist});
        f.controller->setTransitionsEnabled(transitions);
        f.take();
    }
};

}  // namespace

// The click times carry the timing. Song A at 120 bpm clicks every 500000 µs (@0, @500000). The
// pause counts 00:03 down to 00:01, and count-in B at 60 bpm starts at 3500000 with clicks 1000000
// apart. Its two beats at 3500000 and 4500000 bring song B's downbeat to 5500000, the pulse where
// -transitioning is published.
TEST(LiveSetlistPlayback, RunsEverySegmentAndLandsTheCountInOnTheSongsDownbeat) {
    AbSetlist s;
    LiveFixture& f = s.f;
    f.play();  // manual A
    f.play();  // continue: song A
    // Song A's second beat, after which the pause begins on the virtual clock.
    f.pulses(1);
    f.run(3000ms);  // pause B, then count-in B starts
    f.pulses(3);    // "-1" beat 2, the landing downbeat (song B bar 1), its beat 2
    // Lets queued work finish so the trace is complete before it is compared.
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
        "state -playing at 1[] 2.1 song - -/-",
        "state msg 'Setlist complete'",
    }));
    f.run(200ms);  // the last click has sounded
    // The whole audio stops only here, 200 ms after the last click at 6500000, and "stop" is the
    // only call in that window.
    expectTrace(f.take(), (QStringList{"stop"}));
}

// With transitions off, song B starts on the pulse after song A's last one, at bar 1 label [1].
// There is no pause, count-in or message, only its new tempo and metre.
TEST(LiveSetlistPlayback, WithoutTransitionsPlaysTheSongsBackToBack) {
    AbSetlist s(false);
    LiveFixture& f = s.f;
    f.play();
    f.pulses(2);
    // A false pulse() means no pulse is left once song B's last beat has played.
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

// A stop in the middle of song B followed by play starts again at song B's first step, the
// 3-second pause, not at song A and not at song B's bar 1.
TEST(LiveSetlistPlayback, PlayAfterAStopBeginsAtTheStoppedSongsFirstStep) {
    AbSetlist s;
    LiveFixture& f = s.f;
    f.play();
    f.play();
    f.pulses(1);
    f.run(3000ms);
    f.pulses(2);  // song B plays
    // play() toggles: pressed while playing, it stops.
    f.play();     // stop
    EXPECT_FALSE(f.controller->state().isPlaying);
    f.take();
    f.play();
    // QList::value returns an empty string when there is no line, so an empty trace fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(f.stateLines().value(0), "state +playing +transitioning song 'Item b' 2/2 msg 'Pause: 00:03'");
}

// Play after "Setlist complete" does not return to song A. It replays the last song, index 2,
// starting with its pause step.
TEST(LiveSetlistPlayback, AfterTheEndPlayStartsTheLastSongAgainWithItsSteps) {
    AbSetlist s;
    LiveFixture& f = s.f;
    f.play();
    f.play();
    f.pulses(1);
    f.run(3000ms);
    f.pulses(3);
    EXPECT_EQ(f.controller->state().transitionMessage, "Setlist complete");
    f.take();
    f.play();
    f.run(200ms);  // the new run begins once the last click has sounded
    EXPECT_EQ(f.controller->state().transitionMessage, "Pause: 00:03");
    EXPECT_EQ(f.controller->state().currentSongIndex, 2);
}

// A song with one manual step and linked audio. Closing the engine's prepare latch keeps the
// continued segment in its starting phase, which is the window the second press falls into.
TEST(LiveSetlistPlayback, TwoQuickPressesAtAManualStepAdvanceOneSegment) {
    LiveFixture f;
    Song song = liveSong("b", 1);
    song.linkedAudio = LinkedAudioFile{.filePath = "/b.wav"};
    f.songs->put(song);
    f.setlists->setlists["set"] = Setlist{.id = "set", .items = {item("b", {step(Type::manual)})}};
    f.create(SetlistViewContext{f.setlists->setlists["set"]});
    f.play();                          // the manual step
    f.engine->prepareLatch.close();    // the song takes a moment to prepare
    f.controller->togglePlayback();    // continues
    f.controller->togglePlayback();    // ignored: the next segment is still starting
    f.engine->prepareLatch.open();
    f.settle();
    EXPECT_TRUE(f.controller->state().isPlaying);
    EXPECT_EQ(f.controller->state().currentSongIndex, 1);
    EXPECT_TRUE(f.transport->isRunning());
    // Exactly one prepare call after the latch opens shows the second press neither prepared the
    // song again nor stopped the run.
    EXPECT_EQ(f.take().filter("prepare").size(), 1);
}

// Three single-bar songs. Song c gets its own tempo so the test can see that selection loads the
// selected song's settings.
TEST(LiveSetlistPlayback, SongSelectionWhileStoppedStaysWithinThePlayableSongs) {
    LiveFixture f;
    for (const auto* id : {"a", "b", "c"}) f.songs->put(liveSong(id, 1));
    f.songs->songs["c"].startBpm = 88;
    // The edited song is written back through put, the same way every song reaches the store.
    f.songs->put(f.songs->songs["c"]);
    f.setlists->setlists["set"] = Setlist{.id = "set", .items = {item("a"), item("b"), item("c")}};
    f.create(SetlistViewContext{f.setlists->setlists["set"]});
    f.controller->jumpToNextSetlistSong();  // no plan before the first start: nothing
    EXPECT_EQ(f.controller->state().currentSongIndex, std::nullopt);
    f.play();
    f.play();  // stop during song 1
    f.controller->jumpToPreviousSetlistSong();  // from song 1: nothing
    EXPECT_EQ(f.controller->state().currentSongIndex, std::nullopt);
    QList<int> shown;
    // From song 1, three next presses show 2, 3 and then 3 again, so selection stops at the last
    // song instead of wrapping. value_or(0) would record a missing index as 0.
    for (int press = 0; press < 3; ++press) {
        f.controller->jumpToNextSetlistSong();
        shown << f.controller->state().currentSongIndex.value_or(0);
    }
    EXPECT_EQ(shown, (QList<int>{2, 3, 3}));
    // The state takes song c's 88 bpm on selection, before any play.
    EXPECT_EQ(f.controller->state().bpm, 88);
    EXPECT_EQ(f.controller->state().currentSongTitle, "Item c");
    f.controller->jumpToPreviousSetlistSong();
    EXPECT_EQ(f.controller->state().currentSongIndex, 2);
    // Play starts from the selected song: after the previous press that is song b, not song a
    // where the run stopped.
    f.play();
    EXPECT_EQ(f.controller->state().currentSongTitle, "Item b");
}

TEST(LiveSetlistPlayback, SetlistsWithoutPlayableSongsOrWithBadStepsEndStopped) {
    struct Case {
        const char* what;
        std::vector<SetlistItem> items;
        std::optional<QString> message;
        QString log;
    };
    // Empty and all-disabled setlists publish a message and need no log line. An audio step
    // without a cue and a missing song log SEVERE and leave the message unset.
    for (const auto& c : std::vector<Case>{
             {"empty", {}, "No playable songs in setlist", ""},
             {"all disabled", {item("a", {}, false), item("a", {}, false)}, "No playable songs in setlist", ""},
             {"audio step without cue", {item("a", {step(Type::audio)})}, std::nullopt,
              "SEVERE Failed to start live playback."},
             {"missing song", {item("gone")}, std::nullopt, "SEVERE Failed to start live playback."}}) {
        SCOPED_TRACE(c.what);
        // A fresh fixture per case, so no state carries from one setlist to the next; song "a"
        // exists in every case, song "gone" never does.
        LiveFixture f;
        f.songs->put(liveSong("a", 1));
        f.setlists->setlists["set"] = Setlist{.id = "set", .items = c.items};
        f.create(SetlistViewContext{f.setlists->setlists["set"]});
        f.play();
        const LiveScreenState& state = f.controller->state();
        // None of the three run flags may remain set after a failed start.
        EXPECT_FALSE(state.isPlaying || state.isStarting || state.isTransitioning);
        EXPECT_EQ(state.transitionMessage, c.message);
        // An empty expected log skips this check; it does not assert that nothing was logged.
        if (!c.log.isEmpty()) {
            EXPECT_TRUE(f.logLines().contains(c.log));
        }
        EXPECT_FALSE(f.transport->isRunning());
    }
}

// formatPauseCountdown does not wrap minutes at 60: 61 s reads 01:01, and 86400 s reads 1440:00.
TEST(LiveSetlistPlayback, PausesCountDownEachSecondAndCuesGoOnWhenTheyFail) {
    EXPECT_EQ(LiveScreenController::formatPauseCountdown(0), "Pause: 00:00");
    EXPECT_EQ(LiveScreenController::formatPauseCountdown(61), "Pause: 01:01");
    EXPECT_EQ(LiveScreenController::formatPauseCountdown(86'400), "Pause: 1440:00");
    struct Case {
        int seconds;
        std::chrono::milliseconds endsAfter;
        QStringList messages;
    };
    // A zero-second pause still lasts 1000 ms before the next song, while 2 s and 86400 s last
    // exactly their length. Cases with a second message also check the countdown one second in.
    for (const auto& c : std::vector<Case>{{0, 1000ms, {"Pause: 00:00"}},
                                           {2, 2000ms, {"Pause: 00:02", "Pause: 00:01"}},
                                           {86'400, 86'400'000ms, {"Pause: 1440:00", "Pause: 1439:59"}}}) {
        SCOPED_TRACE(c.seconds);
        LiveFixture f;
        f.songs->put(liveSong("a", 1));
        // The voice cue fails in the engine. The warning is logged, yet the setlist moves on into
        // the pause step.
        f.engine->cueError = "No such voice";
        f.setlists->setlists["set"] = Setlist{
            .id = "set",
            .items = {item("a", {step(Type::audio, 0, AudioCue{.type = AudioCueType::voice, .voiceText = "Go"}),
                                 step(Type::pauseTimer, c.seconds)})}};
        f.create(SetlistViewContext{f.setlists->setlists["set"]});
        f.play();
        EXPECT_TRUE(f.logLines().contains("WARNING Failed to play setlist transition audio cue."));
        EXPECT_TRUE(f.controller->state().isPlaying);
        EXPECT_EQ(f.controller->state().transitionMessage, c.messages[0]);
        // The remaining time is what is left of endsAfter after the optional one-second check.
        auto left = c.endsAfter;
        if (c.messages.size() > 1) {
            f.ui->advance(1000ms);
            left -= 1000ms;
            EXPECT_EQ(f.controller->state().transitionMessage, c.messages[1]);
        }
        // At 1 ms before the end the transport must still be idle and at the end it must run,
        // which pins the pause's length to the millisecond.
        f.ui->advance(left - 1ms);
        f.settle();
        EXPECT_FALSE(f.transport->isRunning());
        f.ui->advance(1ms);
        f.settle();
        EXPECT_TRUE(f.transport->isRunning());  // the song after the pause
    }
}

// Song a has two beats per bar with a one-bar count-in. After the count-in a manual step follows,
// so the run must stop on the landing bar rather than play through the song.
TEST(LiveSetlistPlayback, ACountInFollowedByAnotherStepStopsAtItsLandingBar) {
    LiveFixture f;
    Song a = liveSong("a", 1);
    a.beatsPerBar = 2;
    f.songs->put(a);
    f.setlists->setlists["set"] =
        Setlist{.id = "set", .items = {item("a", {step(Type::countInBars, 1), step(Type::manual)})}};
    f.create(SetlistViewContext{f.setlists->setlists["set"]});
    f.play();
    f.pulses(2);  // "-1" beat 2, then the landing downbeat
    // No pulse follows the landing downbeat: playing stops there and the state waits for Play.
    EXPECT_FALSE(f.pulse());
    expectTrace(f.stateLines(), (QStringList{
        "state +starting +transitioning at 1[-1] 0.0 song 'Item a' 1/1 msg 'Count-in: 1 bar'",
        "state +playing at 1[-1] 1.1 accent high",
        "state -starting",
        "state at 1[-1] 2.1 accent normal",
        "state at 1[1] 1.1 accent high",
        "state -playing -transitioning msg -",
        "state +transitioning +waiting msg 'Press Play to continue'",
    }));
}

// Between songs nothing is stopped that still sounds: the click engine ends with the song, its backing
// audio ends on the frame its last click has sounded (the pulse's time plus 200 ms, the longest kit
// sound), and the next song starts at once. The whole audio stops only once the setlist's last click
// has been heard; the last song's backing ends on its frame before that.
TEST(LiveSetlistPlayback, BetweenSongsOnlyTheBackingEndsOnItsFrameAndTheNextSongStartsAtOnce) {
    LiveFixture f;
    for (const auto* id : {"a", "b"}) {
        Song song = liveSong(id, 1);
        song.beatsPerBar = 2;
        song.linkedAudio = LinkedAudioFile{.filePath = QStringLiteral("/%1.wav").arg(id), .playInLiveMode = true};
        f.songs->put(song);
    }
    f.setlists->setlists["set"] = Setlist{.id = "set", .items = {item("a"), item("b")}};
    // 30 ms of output latency, which moves the final stop later but not the backing stops, which
    // are given as clock times.
    f.engine->latency = std::chrono::microseconds(30'000);
    f.create(SetlistViewContext{f.setlists->setlists["set"]});
    f.take();
    f.play();
    f.pulses(2);
    // The regex "^(stop...)" also matches stopPlayback. Song B's first click is @500000, the same
    // time as song A's last, and A's backing stops @700000, 200 ms after it. No full "stop"
    // appears between the songs.
    expectTrace(f.take().filter(QRegularExpression("^(stop|playClick|playPrepared|prepare|state \\+starting)")),
                (QStringList{
                    "prepare /a.wav +0ms 1",
                    "state +starting at 1[1] 0.0 song 'Item a' 1/2",
                    "playClick high @0",
                    "playPrepared linked-audio::/a.wav @0",
                    "playClick normal @500000",
                    "stopPlayback linked-audio::/a.wav @700000",
                    "prepare /b.wav +0ms 1",
                    "state +starting at 1[1] 0.0 song 'Item b' 2/2",
                    "playClick high @500000",
                    "playPrepared linked-audio::/b.wav @500000",
                    "playClick normal @1000000",
                    "stopPlayback linked-audio::/b.wav @1200000",
                }));
    EXPECT_FALSE(f.pulse());
    EXPECT_EQ(f.controller->state().transitionMessage, "Setlist complete");
    // Song B's last click: heard 30 ms after its time, 200 ms long; then everything stops.
    f.run(229ms);
    EXPECT_TRUE(f.take().filter(QRegularExpression("^stop")).isEmpty());
    // At 230 ms, song B's last click at 1000000 has had its 30 ms latency and 200 ms of sound, and
    // the single full stop arrives. No stopPlayback falls in this window either.
    f.run(1ms);
    EXPECT_EQ(f.take().filter(QRegularExpression("^stop")), QStringList{"stop"});
}
