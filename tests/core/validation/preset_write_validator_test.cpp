/*
 * Tests PresetWriteValidator by changing one field of a valid preset per case and checking the
 * ArgumentError it raises, with its field name, message and value text, or that none is raised.
 * Plain fields are checked first, then the optional interval settings, whose durations appear in
 * the value text in seconds.
 */
#include "core/validation/preset_write_validator.h"

#include "expect_argument_error.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvanta {
namespace {

using namespace std::chrono_literals;
using testing::ExpectedArgumentError;
using testing::expectArgumentError;

// Four accents, the most the preset's default meter allows, as the five-accent case shows.
MetronomePreset validPreset() {
    MetronomePreset preset;
    preset.id = QStringLiteral("preset-1");
    preset.name = QStringLiteral("Warm-up");
    preset.accentPattern = {AccentLevel::high, AccentLevel::normal, AccentLevel::normal, AccentLevel::normal};
    return preset;
}

// Interval settings with the given length and optional maximum; the step is off with a value of 5,
// so only cases that enable it check it.
IntervalSettings interval(std::chrono::microseconds length, std::optional<std::chrono::microseconds> max = std::nullopt) {
    return IntervalSettings{length, false, 5, max};
}

TEST(PresetWriteValidator, ChecksFieldsThenIntervalSettings) {
    struct Case {
        const char* what;
        std::function<void(MetronomePreset&)> change;
        std::optional<ExpectedArgumentError> expected;
    };
    // Tempo must lie in 20–320, the beat unit must be a power of two from 1 to 32, volume 0–100
    // and the accent count at most beats per bar; the value text gives the refused value or the
    // accent count, and is empty for an empty name.
    const std::vector<Case> cases{
        {"valid preset", [](MetronomePreset&) {}, std::nullopt},
        {"empty name", [](MetronomePreset& p) { p.name = QString(); },
         ExpectedArgumentError{"MetronomePreset.name", "Preset name must not be empty.", ""}},
        {"tempo 321", [](MetronomePreset& p) { p.bpm = 321; },
         ExpectedArgumentError{"MetronomePreset.bpm", "MetronomePreset.bpm must be between 20 and 320.", "321"}},
        {"beat unit 5", [](MetronomePreset& p) { p.beatUnit = 5; },
         ExpectedArgumentError{"MetronomePreset.beatUnit", "Beat unit must be one of [1, 2, 4, 8, 16, 32].", "5"}},
        {"volume 101", [](MetronomePreset& p) { p.masterVolumePercent = 101; },
         ExpectedArgumentError{"MetronomePreset.masterVolumePercent",
                               "MetronomePreset.masterVolumePercent must be between 0 and 100.", "101"}},
        {"five accents in 4/4", [](MetronomePreset& p) { p.accentPattern.push_back(AccentLevel::low); },
         ExpectedArgumentError{"MetronomePreset.accentPattern", "Accent pattern must not exceed beats per bar.", "5"}},
        {"zero interval", [](MetronomePreset& p) { p.intervalSettings = interval(0s); },
         ExpectedArgumentError{"IntervalSettings.interval", "Interval duration must be greater than zero.", "0 s"}},
        // Stored in whole milliseconds: less than one would be stored as 0 and never restore.
        {"interval under a millisecond", [](MetronomePreset& p) { p.intervalSettings = interval(999us); },
         ExpectedArgumentError{"IntervalSettings.interval", "Interval duration must be greater than zero.",
                               "0.000999 s"}},
        {"interval of one millisecond", [](MetronomePreset& p) { p.intervalSettings = interval(1ms); }, std::nullopt},
        {"maximum under a millisecond",
         [](MetronomePreset& p) {
             // Under a millisecond the maximum counts as zero, and that check comes before the
             // comparison with the interval, which allows an equal maximum and refuses any shorter
             // one, even by half a second.
             p.intervalSettings = interval(1ms, 500us);
         },
         ExpectedArgumentError{"IntervalSettings.maxDuration", "Max duration must be greater than zero.", "0.0005 s"}},
        {"step on at 0",
         [](MetronomePreset& p) {
             p.intervalSettings = interval(60s);
             // Enabling the step makes a step of 0 fail the minimum of 1.
             p.intervalSettings->bpmStepEnabled = true;
             p.intervalSettings->bpmStep = 0;
         },
         ExpectedArgumentError{"IntervalSettings.bpmStep", "IntervalSettings.bpmStep must be greater than or equal to 1.",
                               "0"}},
        {"step off at 0 is not checked",
         [](MetronomePreset& p) {
             p.intervalSettings = interval(60s);
             // With the step disabled its value goes unchecked, so 0 passes.
             p.intervalSettings->bpmStep = 0;
         },
         std::nullopt},
        {"maximum of zero", [](MetronomePreset& p) { p.intervalSettings = interval(60s, 0s); },
         ExpectedArgumentError{"IntervalSettings.maxDuration", "Max duration must be greater than zero.", "0 s"}},
        {"maximum equal to the interval", [](MetronomePreset& p) { p.intervalSettings = interval(60s, 60s); },
         std::nullopt},
        {"maximum a second shorter", [](MetronomePreset& p) { p.intervalSettings = interval(60s, 59s); },
         ExpectedArgumentError{"IntervalSettings.maxDuration",
                               "Max duration must be greater than or equal to the interval duration.", "59 s"}},
        {"maximum shorter by a fraction", [](MetronomePreset& p) { p.intervalSettings = interval(2s, 1500ms); },
         ExpectedArgumentError{"IntervalSettings.maxDuration",
                               "Max duration must be greater than or equal to the interval duration.", "1.5 s"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh valid preset, so one change never carries into the next.
        MetronomePreset preset = validPreset();
        c.change(preset);
        // expectArgumentError fails the case if any field of the error differs, or if an error is
        // raised when none is expected.
        expectArgumentError([&] { PresetWriteValidator().validate(preset); }, c.expected);
    }
}

}  // namespace
}  // namespace orvanta
