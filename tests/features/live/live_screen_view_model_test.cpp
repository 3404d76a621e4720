/*
 * Tests LiveScreenViewModel, which takes a LiveScreenState through apply and derives the screen's
 * texts, labels and flags. setContextKind switches the header and whether the setlist bar shows.
 * The model signals only the values that changed. beatPulse fires on the first pulse of each beat
 * whenever the pulse serial is new. SwipeDismissPolicy is covered too: how an upward drag offset
 * follows the finger, and when a drag closes the view.
 */
#include "features/live/live_screen_view_model.h"
#include "features/live/swipe_dismiss_policy.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// Builds a playing state at the given position; each call passes a serial so pulse detection can
// be driven directly.
LiveScreenState playing(int bar, int beat, int pulse, std::uint64_t serial) {
    return LiveScreenState::initial().copyWith(
        {.isPlaying = true, .barIndex = bar, .beatIndex = beat, .pulseIndex = pulse, .pulseSerial = serial});
}

}  // namespace

TEST(LiveScreenViewModel, ShowsTheExactTextsOfEachState) {
    LiveScreenViewModel model;
    model.apply(LiveScreenState::initial());
    EXPECT_EQ(model.header(), "LIVE \u2013 METRONOME");
    EXPECT_EQ(model.status(), "Stopped");
    EXPECT_EQ(model.meter(), "4/4");
    EXPECT_EQ(model.playLabel(), "Play");
    EXPECT_EQ(model.spaceHint(), "Press Space to start");
    EXPECT_EQ(model.exitTooltip(), "Close live view");
    EXPECT_TRUE(model.canExit());
    EXPECT_FALSE(model.showsSongInfo());
    EXPECT_EQ(model.intervalCountdown(), "");

    model.setContextKind("setlist");
    EXPECT_EQ(model.header(), "LIVE \u2013 SETLIST");
    EXPECT_TRUE(model.showsSetlistBar());
    model.setContextKind("song");
    EXPECT_EQ(model.header(), "LIVE \u2013 SONG");
    EXPECT_FALSE(model.showsSetlistBar());

    model.apply(LiveScreenState::initial().copyWith({.isPlaying = true, .beatsPerBar = 7, .beatUnit = 8,
                                                     .barIndex = 1, .barLabel = QString("-2"), .beatIndex = 3,
                                                     .currentSongTitle = QString("<b>Encore</b>"),
                                                     .intervalRemainingSeconds = 9,
                                                     .maxDurationRemainingSeconds = 6000}));
    EXPECT_EQ(model.status(), "Bar -2 \u00b7 Beat 3");  // a count-in bar reads its label
    EXPECT_EQ(model.meter(), "7/8");
    EXPECT_EQ(model.songTitle(), "<b>Encore</b>");
    EXPECT_EQ(model.intervalCountdown(), "Interval: 00:09");
    // 6000 s is 100 minutes, and minutes are not wrapped into hours.
    EXPECT_EQ(model.totalCountdown(), "Total: 100:00");
    model.apply(playing(0, 0, 0, 0));
    // barIndex 0 reads as "Stopped" even while isPlaying is set.
    EXPECT_EQ(model.status(), "Stopped");  // playing but before bar 1
    model.apply(playing(3, 2, 1, 1).copyWith({.barLabel = QString("3a")}));
    EXPECT_EQ(model.status(), "Bar 3a \u00b7 Beat 2");
    model.apply(playing(12, 4, 1, 2));
    EXPECT_EQ(model.status(), "Bar 12 \u00b7 Beat 4");
    EXPECT_EQ(model.playLabel(), "Stop");
    EXPECT_EQ(model.spaceHint(), "Press Space to stop");
    EXPECT_EQ(model.exitTooltip(), "Stop playback to close live view");
    EXPECT_FALSE(model.canExit());

    model.apply(LiveScreenState::initial().copyWith({.currentSongTitle = QString("Solo")}));
    EXPECT_TRUE(model.showsSongInfo());
    // Without an index or total, the position shows as "0 / 0".
    EXPECT_EQ(model.songPosition(), "0 / 0");
    model.apply(LiveScreenState::initial().copyWith({.isStarting = true}));
    EXPECT_EQ(model.playLabel(), "Starting...");
    EXPECT_FALSE(model.canExit());
    model.apply(LiveScreenState::initial().copyWith({.isTransitioning = true}));
    EXPECT_FALSE(model.canExit());
    // A transition blocks closing the view and marks the setlist bar busy.
    EXPECT_TRUE(model.setlistBarBusy());

    EXPECT_EQ(LiveScreenViewModel::countdownText("Interval", 9), "Interval: 00:09");
    EXPECT_EQ(LiveScreenViewModel::countdownText("Total", 6000), "Total: 100:00");
    EXPECT_EQ(LiveScreenViewModel::countdownText("Total", 3599), "Total: 59:59");
}

TEST(LiveScreenViewModel, TransitionMessagesStandAloneExceptAtAManualWait) {
    LiveScreenViewModel model;
    model.apply(LiveScreenState::initial().copyWith({.transitionMessage = QString("Count-in: 2 bars")}));
    EXPECT_TRUE(model.showsMessageAlone());
    EXPECT_FALSE(model.showsManualMessage());
    model.apply(LiveScreenState::initial().copyWith(
        {.transitionMessage = QString("Press Play to continue"), .isWaitingForManualAdvance = true}));
    EXPECT_FALSE(model.showsMessageAlone());
    EXPECT_TRUE(model.showsManualMessage());
    EXPECT_EQ(model.message(), "Press Play to continue");
    model.apply(LiveScreenState::initial().copyWith({.errorMessage = QString("No audio device.")}));
    EXPECT_EQ(model.errorText(), "No audio device.");
}

TEST(LiveScreenViewModel, NotifiesOnlyWhatChangedAndPulsesOnTheFirstPulseOfEachBeat) {
    LiveScreenViewModel model;
    model.apply(LiveScreenState::initial());
    int status = 0, meter = 0, events = 0;
    std::vector<int> pulses;
    QObject::connect(&model, &LiveScreenViewModel::statusChanged, [&] { ++status; });
    QObject::connect(&model, &LiveScreenViewModel::meterChanged, [&] { ++meter; });
    QObject::connect(&model, &LiveScreenViewModel::eventsChanged, [&] { ++events; });
    QObject::connect(&model, &LiveScreenViewModel::beatPulse, [&](int beat, const QString&) { pulses.push_back(beat); });

    // 4/4 with two pulses a beat: four beat pulses a bar.
    std::uint64_t serial = 0;
    // Eight applies, two per beat; only pulse 1 of each beat fires beatPulse.
    for (int beat = 1; beat <= 4; ++beat) {
        for (int pulse = 1; pulse <= 2; ++pulse) model.apply(playing(1, beat, pulse, ++serial));
    }
    EXPECT_EQ(pulses, (std::vector<int>{1, 2, 3, 4}));
    // The second pulse of a beat leaves bar and beat unchanged, so status changes four times, not
    // eight.
    EXPECT_EQ(status, 4);  // a second pulse changes nothing on screen
    EXPECT_EQ(meter, 0);
    EXPECT_EQ(events, 0);

    // A one-beat bar repeats equal values; the serial still gives a pulse each time.
    for (int i = 0; i < 3; ++i) model.apply(playing(2, 1, 1, ++serial));
    EXPECT_EQ(pulses.size(), 7u);
    model.apply(playing(2, 1, 1, serial));  // the same record again: no pulse
    EXPECT_EQ(pulses.size(), 7u);
}

TEST(SwipeDismissPolicy, FollowsUpwardDragsAndClosesFarOrFast) {
    // The first argument is the current offset and the second the drag delta; the result is
    // clamped to 0 or above rest.
    EXPECT_EQ(SwipeDismissPolicy::dragOffset(0, 40), 0);     // downward from rest: no move
    EXPECT_EQ(SwipeDismissPolicy::dragOffset(0, -40), -40);
    EXPECT_EQ(SwipeDismissPolicy::dragOffset(-40, 30), -10); // back down while moved
    EXPECT_EQ(SwipeDismissPolicy::dragOffset(-10, 30), 0);   // never below rest
    struct Case { double offset, velocity; bool closes; };
    // With the 1000 passed below, an offset past -200 or a velocity past -300 closes. Exactly -200
    // or -300 does not, and rest with no motion stays open.
    const Case cases[] = {{-250, 0, true}, {-150, 0, false}, {-201, -10, true}, {-200, 0, false},
                          {-20, -400, true}, {-20, -300, false}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " " << c.velocity);
        EXPECT_EQ(SwipeDismissPolicy::closes(c.offset, 1000, c.velocity), c.closes);
    }
}
