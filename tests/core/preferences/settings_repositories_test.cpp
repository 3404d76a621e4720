/*
 * Tests the metronome and mixer settings repositories, which map their state records onto keys of
 * one shared JSON preferences store. Each load helper opens a fresh store over the folder, as
 * after a restart, and rawFile parses the file itself so tests can check the stored keys and
 * encodings. The cases cover defaults on an empty store, a round trip of both records into one
 * file, removal of optional keys, how interval keys depend on the interval key, errors for wrongly
 * typed or unknown values, and clamping of out-of-range numbers with warnings.
 */
#include "core/preferences/preferences_metronome_settings_repository.h"
#include "core/preferences/preferences_mixer_settings_repository.h"

#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "support/await_task.h"
#include "preferences_fixture.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace orvanta {
namespace {

using namespace std::chrono_literals;
using testing::PreferencesFolder;

MetronomeScreenState loadMetronome(const PreferencesFolder& folder) {
    return testing::awaitTask(PreferencesMetronomeSettingsRepository(folder.store()).load());
}

AudioMixerState loadMixer(const PreferencesFolder& folder) {
    return testing::awaitTask(PreferencesMixerSettingsRepository(folder.store()).load());
}

nlohmann::json rawFile(const PreferencesFolder& folder) { return nlohmann::json::parse(folder.readRaw().toStdString()); }

TEST(SettingsRepositories, AnEmptyStoreLoadsTheDefaults) {
    PreferencesFolder folder;
    EXPECT_EQ(loadMetronome(folder), MetronomeScreenState::initial());
    // All four mixer volumes default to 80.
    EXPECT_EQ(loadMixer(folder), (AudioMixerState{80, 80, 80, 80}));
}

TEST(SettingsRepositories, BothSurviveARestartInOneFile) {
    PreferencesFolder folder;
    const auto metronome = MetronomeScreenState::initial().copyWith({
        .bpm = 96,
        .beatsPerBar = 3,
        .beatUnit = 8,
        .subdivision = Subdivision::three,
        .clickSoundSet = ClickSoundSet::drumKit,
        .masterVolumePercent = 55,
        .tapTempoTapCount = 5,
        .accentPattern = std::vector{AccentLevel::high, AccentLevel::mute, AccentLevel::low},
        .intervalSettings = IntervalSettings{90s, true, 5, std::nullopt},
        .appliedPresetId = QStringLiteral("preset-7"),
    });
    {
        auto store = folder.store();
        // Both repositories share one store, so the second save must keep the keys written by the
        // first; the loads below from fresh stores find both records.
        testing::awaitTask(PreferencesMixerSettingsRepository(store).save(AudioMixerState{10, 20, 30, 40}));
        testing::awaitTask(PreferencesMetronomeSettingsRepository(store).save(metronome));
    }
    // The tap-tempo count is not restored, so the loaded state matches the saved one except that
    // this count comes back as 0.
    EXPECT_EQ(loadMetronome(folder), metronome.copyWith({.tapTempoTapCount = 0}));
    EXPECT_EQ(loadMixer(folder), (AudioMixerState{10, 20, 30, 40}));

    const auto raw = rawFile(folder);
    // The accent pattern is stored as a string holding JSON array text rather than as a nested
    // array; subdivision and click sound set are stored by name.
    EXPECT_EQ(raw["metronome_accent_pattern"], R"(["high","mute","low"])");
    EXPECT_EQ(raw["metronome_subdivision"], "three");
    EXPECT_EQ(raw["metronome_click_sound_set"], "drumKit");
    // The 90-second interval is stored in milliseconds, 90 × 1000 = 90000, and the absent maximum
    // duration leaves no key at all.
    EXPECT_EQ(raw["metronome_interval_ms"], 90000);
    EXPECT_EQ(raw["metronome_interval_bpm_step_enabled"], true);
    EXPECT_EQ(raw["metronome_interval_bpm_step"], 5);
    EXPECT_FALSE(raw.contains("metronome_interval_max_duration_ms"));
    // The fourth mixer value, 40, is stored under the transition key.
    EXPECT_EQ(raw["mixer_transition_volume"], 40);
}

TEST(SettingsRepositories, SavingWithoutIntervalOrPresetRemovesTheirKeys) {
    PreferencesFolder folder;
    auto store = folder.store();
    PreferencesMetronomeSettingsRepository repository(store);
    const auto withAll = MetronomeScreenState::initial().copyWith(
        {.intervalSettings = IntervalSettings{60s, false, 2, 600s}, .appliedPresetId = QStringLiteral("p")});
    testing::awaitTask(repository.save(withAll));
    // 600 seconds is stored as 600000 ms.
    EXPECT_EQ(rawFile(folder)["metronome_interval_max_duration_ms"], 600000);

    // Saving with both optionals cleared must delete every interval key and the preset id key, and
    // the reload must equal the defaults.
    testing::awaitTask(repository.save(withAll.copyWith({.clearIntervalSettings = true, .clearAppliedPresetId = true})));
    const auto raw = rawFile(folder);
    for (const char* key : {"metronome_interval_ms", "metronome_interval_bpm_step_enabled", "metronome_interval_bpm_step",
                            "metronome_interval_max_duration_ms", "metronome_applied_preset_id"})
        EXPECT_FALSE(raw.contains(key)) << key;
    EXPECT_EQ(loadMetronome(folder), MetronomeScreenState::initial());
}

TEST(SettingsRepositories, IntervalKeysCountOnlyWithAStoredInterval) {
    PreferencesFolder folder;
    // Step and maximum-duration keys without an interval key are ignored, so no interval settings
    // are loaded.
    folder.writeRaw(R"({"metronome_interval_bpm_step": 3, "metronome_interval_max_duration_ms": 5000})");
    EXPECT_EQ(loadMetronome(folder).intervalSettings, std::nullopt);

    folder.writeRaw(R"({"metronome_interval_ms": 60000})");
    // An interval key alone gives the other interval fields their defaults: stepping disabled, a
    // step of 1, no maximum.
    EXPECT_EQ(loadMetronome(folder).intervalSettings, (IntervalSettings{60s, false, 1, std::nullopt}));
}

TEST(SettingsRepositories, StoredValuesOfTheWrongKindFailTheLoad) {
    struct Case {
        const char* raw;
        bool argumentError;  // else a FormatError
    };
    // Unknown enum names give ArgumentError, including a name inside the accent list; text that is
    // not a JSON array of strings, or a stored value of the wrong JSON type, gives FormatError.
    for (const Case& c : std::vector<Case>{
             {R"({"metronome_subdivision": "nine"})", true},
             {R"({"metronome_click_sound_set": "cowbell"})", true},
             {R"({"metronome_accent_pattern": "[\"loud\"]"})", true},
             {R"({"metronome_accent_pattern": "not json"})", false},
             {R"({"metronome_accent_pattern": "[1, 2]"})", false},
             {R"({"metronome_accent_pattern": "{}"})", false},
             {R"({"metronome_bpm": "120"})", false},
             {R"({"metronome_bpm": 120.0})", false},
             {R"({"metronome_bpm": 1099511627776})", false},
             {R"({"metronome_interval_ms": 60000, "metronome_interval_bpm_step_enabled": "yes"})", false},
             {R"({"metronome_applied_preset_id": 7})", false},
         }) {
        SCOPED_TRACE(c.raw);
        PreferencesFolder folder;
        folder.writeRaw(c.raw);
        if (c.argumentError)
            EXPECT_THROW(loadMetronome(folder), ArgumentError);
        else
            EXPECT_THROW(loadMetronome(folder), FormatError);
    }
    PreferencesFolder folder;
    folder.writeRaw(R"({"mixer_song_volume": true})");
    EXPECT_THROW(loadMixer(folder), FormatError);
}

TEST(SettingsRepositories, ValuesOutsideTheirDomainAreClampedWithAWarningAndTheRestLoadsAsStored) {
    CapturingLogSink logs;
    PreferencesFolder folder;
    // Five metronome values and the cue volume fall outside their ranges; the click sound name and
    // the song volume are valid and load as stored.
    folder.writeRaw(R"({"metronome_bpm": 500, "metronome_beats_per_bar": 0, "metronome_beat_unit": 3,
                        "metronome_master_volume": -4, "metronome_interval_ms": 10,
                        "metronome_click_sound_set": "hype", "mixer_cue_volume": 150, "mixer_song_volume": 33})");
    const auto state = loadMetronome(folder);
    // 500 clamps to 320, beats per bar 0 to 1, beat unit 3 to 4, volume -4 to 0, and an interval
    // of 10 ms to 1 second.
    EXPECT_EQ(state.bpm, 320);
    EXPECT_EQ(state.beatsPerBar, 1);
    EXPECT_EQ(state.beatUnit, 4);
    EXPECT_EQ(state.masterVolumePercent, 0);
    EXPECT_EQ(state.intervalSettings->interval, 1s);
    EXPECT_EQ(state.clickSoundSet, ClickSoundSet::hype);
    // Here the song volume is the second field and the cue volume the third: cue 150 clamps to
    // 100, song keeps 33, and the absent volumes default to 80.
    EXPECT_EQ(loadMixer(folder), (AudioMixerState{80, 33, 100, 80}));

    EXPECT_TRUE(logs.contains(LogLevel::Warning, QStringLiteral("Stored preference metronome_bpm = 500 is out of range; using 320.")));
    EXPECT_TRUE(logs.contains(LogLevel::Warning, QStringLiteral("Stored preference metronome_beat_unit = 3 is out of range; using 4.")));
    EXPECT_TRUE(logs.contains(LogLevel::Warning, QStringLiteral("Stored preference mixer_cue_volume = 150 is out of range; using 100.")));
    // Six warnings, one for each clamped value: bpm, beats per bar, beat unit, master volume,
    // interval and cue volume.
    EXPECT_EQ(logs.records().size(), 6u);
}

}  // namespace
}  // namespace orvanta
