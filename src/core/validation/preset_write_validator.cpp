/*
 * Validates a metronome preset before it is written, in a fixed order: name, tempo, meter, beat
 * unit, volume, accent count, then the optional interval settings. The first failing check throws
 * an ArgumentError, so later fields go unchecked. Interval durations are held in microseconds but
 * must reach at least one millisecond.
 */
#include "core/validation/preset_write_validator.h"

#include "core/errors/orvanta_error.h"
#include "core/validation/validation_helpers.h"

namespace orvanta {

namespace {

using H = ValidationHelpers;
using std::chrono::microseconds;

// This is the lower bound for both the interval and the maximum duration. For example, 999 µs
// fails both checks while 1000 µs passes.
constexpr microseconds kShortestStoredDuration = std::chrono::milliseconds(1);

void validateIntervalSettings(const IntervalSettings& settings) {
    // Stored in whole milliseconds: a shorter one would be stored as 0, which no restore accepts.
    if (settings.interval < kShortestStoredDuration)
        throw ArgumentError(QStringLiteral("IntervalSettings.interval"),
                            QStringLiteral("Interval duration must be greater than zero."),
                            H::durationText(settings.interval));
    // The step size is checked only while stepping is on, so a disabled step may hold any value,
    // including 0 or a negative.
    if (settings.bpmStepEnabled) H::requireMinimum(QStringLiteral("IntervalSettings.bpmStep"), 1, settings.bpmStep);
    if (settings.maxDuration) {
        // This is checked before the comparison with the interval, so a too-short maximum reports
        // its own message rather than the ordering one.
        if (*settings.maxDuration < kShortestStoredDuration)
            throw ArgumentError(QStringLiteral("IntervalSettings.maxDuration"),
                                QStringLiteral("Max duration must be greater than zero."),
                                H::durationText(*settings.maxDuration));
        // Equal durations are accepted: a 2 s interval with a 2 s maximum passes.
        if (*settings.maxDuration < settings.interval)
            throw ArgumentError(QStringLiteral("IntervalSettings.maxDuration"),
                                QStringLiteral("Max duration must be greater than or equal to the interval duration."),
                                H::durationText(*settings.maxDuration));
    }
}

}  // namespace

void PresetWriteValidator::validate(const MetronomePreset& preset) const {
    H::requireText(QStringLiteral("MetronomePreset.name"), QStringLiteral("Preset name must not be empty."), preset.name);
    H::requireInRange(QStringLiteral("MetronomePreset.bpm"), H::minBpm, H::maxBpm, preset.bpm);
    H::requireInRange(QStringLiteral("MetronomePreset.beatsPerBar"), H::minBeatsPerBar, H::maxBeatsPerBar,
                      preset.beatsPerBar);
    H::requireBeatUnit(preset.beatUnit, QStringLiteral("MetronomePreset.beatUnit"));
    H::requireInRange(QStringLiteral("MetronomePreset.masterVolumePercent"), H::minVolumePercent, H::maxVolumePercent,
                      preset.masterVolumePercent);
    const auto accents = static_cast<long long>(preset.accentPattern.size());
    // Fewer accents than beats per bar, or none at all, is accepted. For example, 3 accents in a
    // 4-beat bar pass.
    if (accents > preset.beatsPerBar)
        throw ArgumentError(QStringLiteral("MetronomePreset.accentPattern"),
                            QStringLiteral("Accent pattern must not exceed beats per bar."), accents);
    // Presets without interval settings skip these checks entirely.
    if (preset.intervalSettings) validateIntervalSettings(*preset.intervalSettings);
}

}  // namespace orvanta
