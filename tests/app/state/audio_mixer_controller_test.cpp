/*
 * Tests AudioMixerController, which holds four volume percentages (metronome, song, cue,
 * transition), pushes the metronome level to the engine's four click sounds, and persists each
 * change through a MixerSettingsRepository. The fixture pairs the controller with a
 * RecordingAudioEngine, which logs engine calls, and HeldMixerSettings, which can be scripted to
 * fail. Setters clamp, apply and publish at once. Saves are queued in change order, each with the
 * whole state, and drainSaves awaits them all. A load replaces the state from the store, or keeps
 * the current state and logs a warning when the store can't be read.
 */
#include "app/state/audio_mixer_controller.h"

#include "app/registry/registry.h"
#include "app/state/library_entries.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "support/app/recording_audio_engine.h"
#include "support/app/test_app_registry.h"
#include "support/await_task.h"
#include "support/temp_dir.h"

#include <QFile>

#include <climits>
#include <deque>

#include <gtest/gtest.h>

namespace orvanta {
namespace {

using testing::awaitTask;
using testing::RecordingAudioEngine;

// Settings whose saves the test releases one at a time; each save can be scripted to fail.
class HeldMixerSettings final : public MixerSettingsRepository {
public:
    // The throw happens inside the coroutine body, so the error reaches the caller only when the
    // task is awaited, which is how the controller meets an unreadable store.
    QCoro::Task<AudioMixerState> load() override {
        if (loadError) throw FormatError(*loadError);
        co_return stored;
    }
    // Every attempt is logged in started before the scripted outcome is decided; only saves that
    // don't fail reach saved. An empty failures queue means every save succeeds.
    QCoro::Task<void> save(AudioMixerState state) override {
        started.push_back(state);
        bool fails = false;
        if (!failures.empty()) {
            fails = failures.front();
            failures.pop_front();
        }
        if (fails) throw IoError("disk full");
        saved.push_back(state);
        co_return;
    }

    // The field order is metronome, song, cue, transition, as the load test shows: 10 becomes a
    // 0.1 click volume and 40 a 0.4 transition factor.
    AudioMixerState stored{10, 20, 30, 40};
    std::optional<QString> loadError;
    std::deque<bool> failures;  // per save in order: true fails it
    std::vector<AudioMixerState> started;
    std::vector<AudioMixerState> saved;
};

struct MixerFixture {
    std::shared_ptr<RecordingAudioEngine> engine = std::make_shared<RecordingAudioEngine>();
    std::shared_ptr<HeldMixerSettings> settings = std::make_shared<HeldMixerSettings>();
    // Members are initialized in declaration order, so the engine and settings exist before the
    // controller takes them.
    AudioMixerController mixer{engine, settings};

    void drain() { awaitTask(mixer.drainSaves()); }
};

// The setter and the field it publishes are paired through member pointers, so one table checks
// all four channels against the same clamping values.
TEST(AudioMixerController, SettersClampToZeroToHundred) {
    using Setter = void (AudioMixerController::*)(int);
    using Field = int AudioMixerState::*;
    struct Case {
        const char* name;
        Setter set;
        Field field;
    };
    const Case setters[] = {
        {"metronome", &AudioMixerController::setMetronomeVolumePercent, &AudioMixerState::metronomeVolumePercent},
        {"song", &AudioMixerController::setSongVolumePercent, &AudioMixerState::songVolumePercent},
        {"cue", &AudioMixerController::setCueVolumePercent, &AudioMixerState::cueVolumePercent},
        {"transition", &AudioMixerController::setTransitionVolumePercent, &AudioMixerState::transitionVolumePercent},
    };
    // Each pair is the value given and the value expected back: out-of-range values clamp to the
    // nearest end, including the int extremes, and in-range values pass through.
    const std::pair<int, int> values[] = {{150, 100}, {-5, 0}, {INT_MIN, 0}, {INT_MAX, 100}, {0, 0}, {100, 100}, {37, 37}};
    for (const auto& setter : setters) {
        for (const auto& [given, published] : values) {
            SCOPED_TRACE(::testing::Message() << setter.name << " " << given);
            // A fresh fixture for every case keeps earlier saves and engine calls out of the
            // check.
            MixerFixture f;
            (f.mixer.*setter.set)(given);
            EXPECT_EQ(f.mixer.state().*setter.field, published);
            f.drain();
            ASSERT_FALSE(f.settings->saved.empty());
            // The last save must carry the clamped value that was published, not the raw input.
            EXPECT_EQ(f.settings->saved.back(), f.mixer.state());
        }
    }
}

TEST(AudioMixerController, MetronomeLevelReachesAllFourClickSoundsBeforeTheStateChanges) {
    MixerFixture f;
    QStringList callsAtPublish;
    // The engine's call log is copied at the moment stateChanged fires, which proves the clicks
    // were updated before listeners saw the new state.
    QObject::connect(&f.mixer, &AudioMixerController::stateChanged, [&] { callsAtPublish = f.engine->calls(); });
    f.mixer.setMetronomeVolumePercent(40);
    // 40 percent becomes a volume of 0.4, applied to each of the four click sounds in turn.
    EXPECT_EQ(callsAtPublish, (QStringList{"setClickChannelVolume accentHigh 0.4", "setClickChannelVolume accentLow 0.4",
                                           "setClickChannelVolume normal 0.4", "setClickChannelVolume subdivision 0.4"}));
    f.engine->clearCalls();
    f.mixer.setSongVolumePercent(10);
    f.mixer.setCueVolumePercent(10);
    f.mixer.setTransitionVolumePercent(10);
    // Song, cue and transition levels are only published as factors; none of them calls the
    // engine.
    EXPECT_TRUE(f.engine->calls().isEmpty());
}

TEST(AudioMixerController, SavesRunInOrderOfTheChangesEachWithItsWholeSnapshot) {
    MixerFixture f;
    f.mixer.setSongVolumePercent(10);
    f.mixer.setSongVolumePercent(20);
    f.mixer.setCueVolumePercent(55);
    f.mixer.setSongVolumePercent(30);
    f.drain();
    ASSERT_EQ(f.settings->saved.size(), 4u);
    // Each save holds the whole snapshot after its change, with untouched channels at the default
    // 80; for example the third save keeps song 20 from the second change and adds cue 55.
    EXPECT_EQ(f.settings->saved[0], (AudioMixerState{80, 10, 80, 80}));
    EXPECT_EQ(f.settings->saved[1], (AudioMixerState{80, 20, 80, 80}));
    EXPECT_EQ(f.settings->saved[2], (AudioMixerState{80, 20, 55, 80}));
    EXPECT_EQ(f.settings->saved[3], (AudioMixerState{80, 30, 55, 80}));
    EXPECT_FALSE(f.mixer.hasPendingSaves());
}

TEST(AudioMixerController, FailedSaveIsLoggedOnceAndLaterSavesStillRun) {
    CapturingLogSink logs;
    MixerFixture f;
    // The save for 1 succeeds, the save for 2 throws, and the save for 3 succeeds, so saved holds
    // two entries and the last one has cue 3.
    f.settings->failures = {false, true, false};
    f.mixer.setCueVolumePercent(1);
    f.mixer.setCueVolumePercent(2);
    f.mixer.setCueVolumePercent(3);
    f.drain();
    EXPECT_EQ(logs.count(LogLevel::Warning, "Failed to persist mixer settings."), 1);
    ASSERT_EQ(f.settings->saved.size(), 2u);
    EXPECT_EQ(f.settings->saved.back().cueVolumePercent, 3);
    // A failed save leaves the published state alone; the state still shows the latest value.
    EXPECT_EQ(f.mixer.state().cueVolumePercent, 3);
    const auto records = logs.records();
    const auto warning = std::find_if(records.begin(), records.end(), [](const LogRecord& r) { return r.level == LogLevel::Warning; });
    ASSERT_NE(warning, records.end());
    EXPECT_EQ(warning->loggerName, "AudioMixerController");
    EXPECT_EQ(warning->error, "disk full");
    // The warning carries the logger name, the thrown message and a captured stack trace.
    EXPECT_TRUE(warning->stackTrace.has_value());
}

TEST(AudioMixerController, LoadPublishesTheStoredLevelsAndAppliesTheMetronomeLevel) {
    MixerFixture f;
    awaitTask(f.mixer.loadPersistedSettings());
    EXPECT_EQ(f.mixer.state(), (AudioMixerState{10, 20, 30, 40}));
    // The stored metronome level of 10 percent reaches the engine as 0.1; the other channels
    // become factors from 0.2 to 0.4.
    EXPECT_DOUBLE_EQ(f.engine->clickVolume(ClickSoundVariant::subdivision), 0.1);
    EXPECT_DOUBLE_EQ(f.mixer.songVolumeFactor(), 0.2);
    EXPECT_DOUBLE_EQ(f.mixer.cueVolumeFactor(), 0.3);
    EXPECT_DOUBLE_EQ(f.mixer.transitionVolumeFactor(), 0.4);
}

TEST(AudioMixerController, UnreadableSettingsKeepTheCurrentLevelsWithAWarning) {
    CapturingLogSink logs;
    MixerFixture f;
    f.settings->loadError = "not a number";
    f.mixer.setCueVolumePercent(60);  // a setter that ran before the load keeps its value
    awaitTask(f.mixer.loadPersistedSettings());
    // The store can't be read, so defaults of 80 stay in place next to the cue of 60 that the
    // setter gave before the load.
    EXPECT_EQ(f.mixer.state(), (AudioMixerState{80, 80, 60, 80}));
    EXPECT_EQ(logs.count(LogLevel::Warning, "Failed to load persisted mixer settings. Using defaults."), 1);
    EXPECT_DOUBLE_EQ(f.engine->clickVolume(ClickSoundVariant::accentHigh), 0.8);
    // A newly built controller that hasn't loaded reports the default factor 0.8, so the defaults
    // come from construction and not from the store.
    EXPECT_DOUBLE_EQ(AudioMixerController(f.engine, f.settings).cueVolumeFactor(), 0.8);
}

TEST(AudioMixerController, RegistryMixerStartsOnCorruptOrMistypedPreferencesWithDefaults) {
    // Three kinds of bad preferences: text that isn't JSON, a volume key holding a string, and an
    // array where an object is expected.
    const char* files[] = {"{ not json", R"({"mixer_song_volume": "loud"})", "[1, 2]"};
    for (const char* content : files) {
        SCOPED_TRACE(content);
        CapturingLogSink logs;
        testing::TestAppRegistry app;
        QFile file(app.preferencesFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        auto& mixer = app.registry().read(audioMixerControllerProvider);
        awaitTask(mixer.loadPersistedSettings());
        // In every case the mixer falls back to the default-constructed state.
        EXPECT_EQ(mixer.state(), AudioMixerState{});
        EXPECT_EQ(logs.count(LogLevel::Warning, "Failed to load persisted mixer settings. Using defaults."), 1);
        // The next change is saved whole over the unreadable file.
        mixer.setSongVolumePercent(25);
        awaitTask(mixer.drainSaves());
        auto& store = app.registry().read(preferencesStoreProvider);
        // The failed load doesn't block saving; the next change writes the whole state, and the
        // store then reads song 25 back.
        EXPECT_EQ(store.getInt("mixer_song_volume"), 25);
    }
}

}  // namespace
}  // namespace orvanta
