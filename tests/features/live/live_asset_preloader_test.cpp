/*
 * Checks the live asset preloader against the fake engine. The tests cover which paths it hands
 * over for preloading, that it remembers only successes, and that it works only while the engine
 * is initialized. They also cover how a setlist window picks songs, both by count and by a
 * decoded-size allowance. Each test reads the engine's call lines and the captured log records.
 */
#include "features/live/live_asset_preloader.h"

#include "features/live/fake_audio_engine.h"
#include "features/live/live_controller_fixture.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

struct PreloadFixture {
    std::shared_ptr<FakeAudioEngine> engine = std::make_shared<FakeAudioEngine>();
    std::shared_ptr<FakeSongRepository> songs = std::make_shared<FakeSongRepository>();
    LiveAssetPreloader preloader{engine, std::make_shared<IdentityPathRepair>(), songs};
    std::shared_ptr<CapturingLogSink> logs = std::make_shared<CapturingLogSink>();

    // Preloading runs only on an initialized engine, so each test starts with one and turns it off
    // only when it needs to.
    PreloadFixture() { engine->initialized = true; }
    void cue(const QString& path) {
        awaitTask(preloader.preloadAudioCueFile(AudioCue{.type = AudioCueType::customFile, .customFilePath = path}));
    }
};

AudioCue fileCue(const QString& path) { return {.type = AudioCueType::customFile, .customFilePath = path}; }

// Songs s1..sN, each with a cue file /cue<i>.wav and, when asked, backing audio /s<i>.wav.
Setlist songsWithFiles(FakeSongRepository& songs, int count, bool withBacking) {
    Setlist setlist{.id = "set"};
    for (int i = 1; i <= count; ++i) {
        const QString id = QString("s%1").arg(i);
        Song song = liveSong(id, 1);
        // One song event at bar 1 carries the cue file, which the window preloads for each counted
        // song.
        song.songEvents = {{.id = "e", .barIndex = 1, .audioCue = fileCue(QString("/cue%1.wav").arg(i))}};
        if (withBacking) song.linkedAudio = LinkedAudioFile{.filePath = QString("/%1.wav").arg(id)};
        songs.put(song);
        setlist.items.push_back(item(id));
    }
    return setlist;
}

}  // namespace

TEST(LiveAssetPreloader, HandsEachPathOverOnceAndTriesAFailedOneAgain) {
    PreloadFixture f;
    f.engine->failingPaths = {"/bad.wav"};
    // /a.wav is handed over once because it is remembered. /bad.wav fails each time and is not
    // remembered, so its second request preloads again.
    for (const auto* path : {"/a.wav", "/a.wav", "/bad.wav", "/bad.wav"}) f.cue(path);
    // An empty path and a voice cue hand nothing to the engine.
    f.cue("");
    awaitTask(f.preloader.preloadAudioCueFile(AudioCue{.type = AudioCueType::voice, .voiceText = "Go"}));
    EXPECT_EQ(f.engine->calls, (QStringList{"preload /a.wav", "preload /bad.wav", "preload /bad.wav"}));
    EXPECT_EQ(f.preloader.preloadedPaths(), QSet<QString>{"/a.wav"});
    // One warning per failed /bad.wav attempt.
    ASSERT_EQ(f.logs->records().size(), 2u);
    EXPECT_EQ(f.logs->records()[0].message, "Failed to preload custom audio cue file.");
    EXPECT_EQ(f.logs->records()[0].level, LogLevel::Warning);
}

TEST(LiveAssetPreloader, RunsOnlyWhileTheEngineIsInitialized) {
    PreloadFixture f;
    f.engine->initialized = false;
    f.cue("/a.wav");
    EXPECT_TRUE(f.engine->calls.isEmpty());  // neither initialised nor remembered
    f.engine->initialized = true;
    f.cue("/a.wav");
    EXPECT_EQ(f.engine->calls, QStringList{"preload /a.wav"});
}

TEST(LiveAssetPreloader, SetlistWindowTakesTheFirstFifteenSongsThatLoad) {
    PreloadFixture f;
    Setlist setlist = songsWithFiles(*f.songs, 20, false);
    f.songs->songs.remove("s3");                       // fails to load, logged, does not count
    setlist.items[1].playbackEnabled = false;          // s2: not playable, not preloaded
    setlist.items[1].transitionSteps = {step(SetlistTransitionStepType::audio, 0, fileCue("/step.wav"))};
    // s1 counts; s2 is disabled, yet its step cue still loads; s3 fails. s4 to s17 add fourteen
    // more, for fifteen in all, and s18 to s20 are left out.
    awaitTask(f.preloader.preloadSetlistWindow(setlist));
    QStringList expected{"preload /cue1.wav", "preload /step.wav"};
    for (int i = 4; i <= 17; ++i) expected << QString("preload /cue%1.wav").arg(i);
    EXPECT_EQ(f.engine->calls, expected);
    ASSERT_EQ(f.logs->records().size(), 1u);
    EXPECT_EQ(f.logs->records()[0].message, "Failed to preload setlist song assets.");
}

TEST(LiveAssetPreloader, SetlistWindowKeepsDecodedBackingAudioWithinItsAllowance) {
    PreloadFixture f;
    // Unknown durations count as ten minutes (211,680,000 decoded bytes): five fit in 1 GiB.
    const Setlist setlist = songsWithFiles(*f.songs, 7, true);
    // Five songs take 1,058,400,000 bytes, within the 1,073,741,824 of 1 GiB. A sixth would bring
    // the total to 1,270,080,000, so s6 and s7 keep their backing unloaded.
    awaitTask(f.preloader.preloadSetlistWindow(setlist));
    EXPECT_EQ(f.engine->calls.filter(QRegularExpression("^preload /s")),
              (QStringList{"preload /s1.wav", "preload /s2.wav", "preload /s3.wav", "preload /s4.wav",
                           "preload /s5.wav"}));
    // The allowance limits backing audio only; all seven cue files still load.
    EXPECT_EQ(f.engine->calls.filter("/cue").size(), 7);
}
