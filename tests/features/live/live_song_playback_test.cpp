// A single song on the live controller, over the real transport and click engine on the fake engine.
#include "features/live/live_controller_fixture.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

LinkedAudioFile backing(const QString& path, int volumePercent = 100, int offsetMilliseconds = 0) {
    return {.filePath = path, .displayName = path, .offsetMilliseconds = offsetMilliseconds,
            .volumePercent = volumePercent, .playInLiveMode = true};
}

SongEvent cuedMarker(const QString& id, int bar, int volumePercent = 80) {
    return {.id = id, .barIndex = bar, .label = "Marker " + id,
            .audioCue = AudioCue{.type = AudioCueType::midPulse, .volumePercent = volumePercent}};
}

}  // namespace

TEST(LiveSongPlayback, PlainSongStartsItsBackingOnTheFirstClickAndEndsStoppedAfterItsLastPulse) {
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
                            "stop",
                            "state -playing at 2[] 2.1 song - -/-",
                        }));
}
