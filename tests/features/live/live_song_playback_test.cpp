// A single song on the live controller, over the real transport and click engine on the fake engine.
#include "features/live/live_controller_fixture.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

// Each test plays a single song through the live controller over a SongViewContext on the fake
// engine, then compares the recorded trace or single fields. backing() builds linked audio that
// plays in live mode with a chosen volume and offset. cuedMarker() builds a song event with a
// mid-pulse audio cue on a bar. The cases cover the exact click, cue and backing calls, the end
// stop that waits until the last click has sounded, and volume scaling through the fixture's mixer
// factors. They also check that failures to start end stopped while side failures let the song
// play, and cover one-pulse, looping and very long songs.
LinkedAudioFile backing(const QString& path, int volumePercent = 100, int offsetMilliseconds = 0) {
    return {.filePath = path, .displayName = path, .offsetMilliseconds = offsetMilliseconds,
            .volumePercent = volumePercent, .playInLiveMode = true};
}

// The default 80% is scaled by the fixture's cue factor before playing: 80 × 0.5 gives the
// "playCue midPulse 40" lines.
SongEvent cuedMarker(const QString& id, int bar, int volumePercent = 80) {
    return {.id = id, .barIndex = bar, .label = "Marker " + id,
            .audioCue = AudioCue{.type = AudioCueType::midPulse, .volumePercent = volumePercent}};
}

}  // namespace

// The figures are traceable. The backing is prepared at 250 ms offset and volume 50 % × song
// factor 0.8 = 0.4. Clicks start at the engine clock, 1000000 µs, 500000 apart. Each marker cue
// plays at 80 × 0.5 = 40 on its bar's first click, and the backing starts on the very first click.
TEST(LiveSongPlayback, PlainSongStartsItsBackingOnTheFirstClickAndEndsStoppedAfterItsLastPulseWhoseClickSounds) {
    LiveFixture f;
    Song song = liveSong("a", 2);
    song.beatsPerBar = 2;
    song.linkedAudio = backing("/a.wav", 50, 250);
    song.songEvents = {cuedMarker("m1", 1), cuedMarker("m2", 2)};
    f.songs->put(song);
    f.factors = {.song = 0.8, .cue = 0.5, .transition = 1.0};
    f.engine->clock = AudioClockTime(1'000'000);
    f.create(SongViewContext{song});
    f.play();
    f.pulses(3);
    // Four pulses in all, play's first and three more, are the song's two bars of two beats; a
    // fifth does not exist.
    EXPECT_FALSE(f.pulse());  // nothing after the last pulse
    expectTrace(f.take(), (QStringList{
                            "prepare /a.wav +250ms 0.4",
                            "state +starting at 1[1] 0.0 events [1: Marker m1] > [2: Marker m2] song 'Song a' -/-",
                            "initialize",
                            "loadClickSoundSet tock",
                            "selectClickSoundSet tock",
                            "setMasterVolume 0.8",
                            "playClick high @1000000",
                            "state +playing at 1[1] 1.1 accent high",
                            "playPrepared linked-audio::/a.wav @1000000",
                            "playCue midPulse 40 @1000000",
                            "state -starting",
                            "playClick normal @1500000",
                            "state at 1[1] 2.1 accent normal",
                            "playClick high @2000000",
                            "playCue midPulse 40 @2000000",
                            "state at 2[2] 1.1 accent high events [2: Marker m2] > []",
                            "playClick normal @2500000",
                            "state at 2[2] 2.1 accent normal",
                            "state -playing at 2[] 2.1 song - -/-",
                        }));
    // The last click is scheduled ahead of its tick: the audio stops once it has sounded, 200 ms
    // (the longest kit sound, shorter than this pulse) after the pulse's time.
    f.run(std::chrono::milliseconds(199));
    // 199 ms after the last pulse's time nothing has been called, so the stop is not early.
    EXPECT_TRUE(f.take().isEmpty());
    f.run(std::chrono::milliseconds(1));
    expectTrace(f.take(), (QStringList{"stop"}));
}

// One bar of four beats after a two-bar count-in. The count-in message changes on its fourth beat,
// the early cue sounds on bar -1 at 2000000, and the backing starts only on the song's first bar
// at 4000000, where -transitioning is published.
TEST(LiveSongPlayback, CountInCountsDownThenTheFirstSongBarFiresItsCuesAndStartsTheBacking) {
    LiveFixture f;
    Song song = liveSong("c", 1, 2);
    song.linkedAudio = backing("/c.wav");
    SongEvent early = cuedMarker("early", 1);
    early.audioCueBarsBefore = 1;  // sounds on count-in bar "-1"
    song.songEvents = {early};
    f.songs->put(song);
    f.create(SongViewContext{song});
    f.play();
    f.pulses(11);
    expectTrace(f.take(), (QStringList{
        "prepare /c.wav +0ms 1",
        "state +starting +transitioning at 1[-2] 0.0 events [] > [1: Marker early] song 'Song c' -/- msg 'Count-in: 2 bars'",
        "initialize",
        "loadClickSoundSet tock",
        "selectClickSoundSet tock",
        "setMasterVolume 0.8",
        "playClick high @0",
        "state +playing at 1[-2] 1.1 accent high",
        "state -starting",
        "playClick normal @500000",
        "state at 1[-2] 2.1 accent normal",
        "playClick normal @1000000",
        "state at 1[-2] 3.1",
        "playClick normal @1500000",
        "state at 1[-2] 4.1 msg 'Count-in: 1 bar'",
        "playClick high @2000000",
        "playCue midPulse 80 @2000000",
        "state at 2[-1] 1.1 accent high",
        "playClick normal @2500000",
        "state at 2[-1] 2.1 accent normal",
        "playClick normal @3000000",
        "state at 2[-1] 3.1",
        "playClick normal @3500000",
        "state at 2[-1] 4.1",
        "playClick high @4000000",
        "state at 1[1] 1.1 accent high events [1: Marker early] > []",
        "playPrepared linked-audio::/c.wav @4000000",
        "state -transitioning msg -",
        "playClick normal @4500000",
        "state at 1[1] 2.1 accent normal",
        "playClick normal @5000000",
        "state at 1[1] 3.1",
        "playClick normal @5500000",
        "state at 1[1] 4.1",
        "state -playing at 1[] 4.1 song - -/-",
    }));
    f.run(std::chrono::milliseconds(200));
    // The stop comes 200 ms after the last pulse at 5500000, once its click has sounded.
    expectTrace(f.take(), (QStringList{"stop"}));
}

// The wait before the stop is the shorter of the pulse and the 200 ms kit sound. At 320 bpm a
// pulse lasts 60000 / 320 = 187.5 ms, so the stop falls after 188 ms of run time rather than 200.
TEST(LiveSongPlayback, TheAudioStopsOnceTheLastClickSoundedAndAPlayMeanwhileStartsAfterIt) {
    struct Case {
        int bpm;
        int stopAfterMs;  // the pulse's length, at most the longest kit sound
    };
    for (const Case& c : std::vector<Case>{{120, 200}, {320, 188}}) {
        SCOPED_TRACE(c.bpm);
        LiveFixture f;
        Song song = liveSong("a", 1);
        song.startBpm = c.bpm;
        f.songs->put(song);
        f.create(SongViewContext{song});
        f.play();
        f.pulses(3);
        EXPECT_FALSE(f.pulse());
        EXPECT_FALSE(f.controller->state().isPlaying);
        f.take();
        f.play();  // while the last click still sounds: the new run waits for the stop
        // One millisecond before the stop is due, neither the stop nor the new run's first click
        // has happened.
        f.run(std::chrono::milliseconds(c.stopAfterMs - 1));
        EXPECT_TRUE(f.take().filter(QRegularExpression("stop|playClick")).isEmpty());
        f.run(std::chrono::milliseconds(1));
        const QStringList calls = f.take().filter(QRegularExpression("stop|playClick"));
        ASSERT_FALSE(calls.isEmpty());
        // Exactly two calls, in order: the pending stop, then the new run's high first click.
        EXPECT_EQ(calls, (QStringList{"stop", calls.value(1)}));
        EXPECT_TRUE(calls.value(1).startsWith("playClick high"));
        // The stop belongs to the ended run only, so the new run keeps playing.
        f.pulses(3);  // the new run plays on: nothing stops it
        EXPECT_TRUE(f.take().filter("stop").isEmpty());
    }
}

TEST(LiveSongPlayback, CueAndBackingVolumesFollowTheMixer) {
    struct Cue {
        int volume;
        double factor;
        int played;
    };
    // Each cue volume is scaled by the factor: 80 × 0.5 = 40, 75 × 0.33 = 24.75 becomes 25, 1 ×
    // 0.5 stays 1, 100 × 1.5 stays 100, and 60 × 0 gives 0.
    for (const auto& c : std::vector<Cue>{{80, 0.5, 40}, {75, 0.33, 25}, {1, 0.5, 1}, {100, 1.5, 100}, {60, 0.0, 0}}) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(LiveScreenController::scaledAudioCue(AudioCue{.volumePercent = c.volume}, c.factor).volumePercent,
                  c.played);
    }
    struct Backing {
        double factor;
        int volume;
        QString prepared;
    };
    // The backing's prepared gain is volume × factor: 50 % × 0.8 = 0.4. With factor 1.5, the full
    // volume stays at 1.
    for (const auto& c : std::vector<Backing>{{0.8, 50, "prepare /b.wav +0ms 0.4"},
                                              {1.0, 100, "prepare /b.wav +0ms 1"},
                                              {1.5, 100, "prepare /b.wav +0ms 1"}}) {
        SCOPED_TRACE(c.factor);
        LiveFixture f;
        Song song = liveSong("b", 1);
        song.linkedAudio = backing("/b.wav", c.volume);
        f.songs->put(song);
        f.factors.song = c.factor;
        f.create(SongViewContext{song});
        f.play();
        EXPECT_EQ(f.take().filter("prepare"), QStringList{c.prepared});
    }
}

// Losing the song or its beatmap, a start with only count-in material, and an engine that cannot
// initialize all fail to start and log SEVERE. A corrupt backing file or a failing cue only log
// WARNING, and the song still plays.
TEST(LiveSongPlayback, FailuresToStartEndStoppedAndSideFailuresLetTheSongPlay) {
    struct Case {
        const char* what;
        std::function<void(LiveFixture&, Song&)> arrange;
        bool plays;
        QString log;
    };
    const std::vector<Case> cases{
        {"song gone", [](LiveFixture& f, Song&) { f.songs->songs.remove("s"); }, false,
         "SEVERE Failed to start live playback."},
        {"beatmap gone", [](LiveFixture& f, Song&) { f.songs->beatmaps.remove("s"); }, false,
         "SEVERE Failed to start live playback."},
        {"count-in only",
         [](LiveFixture& f, Song& song) {
             song.countInBars = 1;
             f.songs->put(song);
             // The beatmap keeps only its first entry while one count-in bar is added; this
             // combination must fail to start.
             f.songs->beatmaps["s"] = SongBeatmap({f.songs->beatmaps["s"].entries()[0]});
         },
         false, "SEVERE Failed to start live playback."},
        {"engine fails", [](LiveFixture& f, Song&) { f.engine->initializeError = "No device"; }, false,
         "SEVERE Failed to start live playback."},
        {"backing corrupt", [](LiveFixture& f, Song&) { f.engine->failingPaths = {"/s.wav"}; }, true,
         "WARNING Failed to prepare linked audio for live song playback."},
        {"cue fails", [](LiveFixture& f, Song&) { f.engine->cueError = "No such voice"; }, true,
         "WARNING Failed to play song event audio cue."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LiveFixture f;
        Song song = liveSong("s", 2);
        song.linkedAudio = backing("/s.wav");
        song.songEvents = {cuedMarker("m", 1)};
        f.songs->put(song);
        // arrange runs after the song is stored and before the controller is created, so the
        // change is in place when play() starts.
        c.arrange(f, song);
        f.create(SongViewContext{song});
        f.play();
        EXPECT_TRUE(f.logLines().contains(c.log)) << f.logLines().join("\n").toStdString();
        EXPECT_EQ(f.controller->state().isPlaying, c.plays);
        EXPECT_FALSE(f.controller->state().isStarting);
        EXPECT_EQ(f.transport->isRunning(), c.plays);
        if (c.plays) {
            // Seven more pulses must take the song to its end, shown by playing being off
            // afterwards.
            f.pulses(7);
            EXPECT_FALSE(f.controller->state().isPlaying);  // played to its end
        }
    }
}

// A song of one one-beat bar. With a one-bar count-in there is one count-in pulse, so play plus
// countIn pulses are all there is.
TEST(LiveSongPlayback, ASongOfOnePulseEndsStoppedAlsoAfterACountIn) {
    for (int countIn : {0, 1}) {
        SCOPED_TRACE(countIn);
        LiveFixture f;
        Song song = liveSong("one", 1, countIn);
        song.beatsPerBar = 1;
        f.songs->put(song);
        f.create(SongViewContext{song});
        f.play();
        f.pulses(countIn);
        EXPECT_FALSE(f.pulse());
        const LiveScreenState& state = f.controller->state();
        EXPECT_FALSE(state.isPlaying || state.isStarting || state.isTransitioning);
        // One click for the song's only pulse plus one per count-in pulse.
        EXPECT_EQ(f.take().filter("playClick").size(), 1 + countIn);
    }
}

// Bar 1 is looped twice and carries a cued marker. Three playCue lines over the run mean the
// looped bar's cue sounds on each of its passes, not just the first.
TEST(LiveSongPlayback, CuesOfLoopPassesAndEndingBarsSoundOnEveryPass) {
    LiveFixture f;
    Song song = liveSong("loop", 2);
    song.beatsPerBar = 1;
    song.loops = {{.id = "l", .startBar = 1, .endBar = 1, .repeatCount = 2}};
    song.songEvents = {cuedMarker("m", 1)};
    f.songs->put(song);
    f.create(SongViewContext{song});
    f.play();
    f.pulses(3);
    EXPECT_EQ(f.take().filter("playCue").size(), 3);
}

TEST(LiveSongPlayback, LongSongsAndLongCountInsStart) {
    // A 10000-bar song and a 999-bar count-in must both start promptly.
    for (const auto& [bars, countIn] : std::vector<std::pair<int, int>>{{10'000, 0}, {4, 999}}) {
        SCOPED_TRACE(bars);
        LiveFixture f;
        f.songs->put(liveSong("long", bars, countIn));
        f.create(SongViewContext{f.songs->songs["long"]});
        f.play();
        f.pulses(4);
        EXPECT_TRUE(f.controller->state().isPlaying);
        // After four more pulses the run is on its second bar. With the 999-bar count-in that bar
        // is count-in bar -998, so the message reads 998 bars.
        EXPECT_EQ(f.controller->state().barIndex, 2);
        EXPECT_EQ(f.controller->state().transitionMessage,
                  countIn ? std::optional<QString>("Count-in: 998 bars") : std::nullopt);
    }
}
