#pragma once

#include "core/domain/accent_level.h"
#include "core/domain/click_sound_set.h"
#include "core/domain/interval_settings.h"
#include "core/domain/subdivision.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvanta {

// The practice metronome's settings. The metronome screen controller owns the current
// record and publishes a new one on every change; the metronome settings repository
// builds one from the preferences at start-up.
//
// The record holds its own copy of the accent list, so a caller's list can never change it.
// operator== compares values for tests; the controller publishes every new record, equal or not.
struct MetronomeScreenState {
    int bpm = 120;
    int beatsPerBar = 4;
    int beatUnit = 4;
    Subdivision subdivision = Subdivision::one;
    ClickSoundSet clickSoundSet = ClickSoundSet::tock;
    int masterVolumePercent = 80;
    int tapTempoTapCount = 0;  // taps the tap-tempo detector holds now; never stored
    std::vector<AccentLevel> accentPattern{AccentLevel::high, AccentLevel::normal, AccentLevel::normal,
                                           AccentLevel::normal};
    std::optional<IntervalSettings> intervalSettings;  // absent: interval mode is off
    std::optional<QString> appliedPresetId;            // the preset last applied or saved

    // 120 BPM, 4/4, subdivision one, tock, volume 80, no taps, accents H N N N,
    // no interval settings, no applied preset.
    static MetronomeScreenState initial() { return {}; }

    struct Changes {
        std::optional<int> bpm;
        std::optional<int> beatsPerBar;
        std::optional<int> beatUnit;
        std::optional<Subdivision> subdivision;
        std::optional<ClickSoundSet> clickSoundSet;
        std::optional<int> masterVolumePercent;
        std::optional<int> tapTempoTapCount;
        std::optional<std::vector<AccentLevel>> accentPattern;
        std::optional<IntervalSettings> intervalSettings;
        std::optional<QString> appliedPresetId;
        bool clearIntervalSettings = false;  // wins over intervalSettings
        bool clearAppliedPresetId = false;   // wins over appliedPresetId
    };
    // A field not given keeps its value; only the two flags remove the optional ones.
    MetronomeScreenState copyWith(const Changes& changes) const;

    friend bool operator==(const MetronomeScreenState&, const MetronomeScreenState&) = default;
};

}  // namespace orvanta
