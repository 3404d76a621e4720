/*
 * Holds a saved practice-metronome setting as plain data; the defaulted equality compares every
 * field, including the accent list and the optional interval settings.
 */
#pragma once

#include "core/domain/accent_level.h"
#include "core/domain/click_sound_set.h"
#include "core/domain/interval_settings.h"
#include "core/domain/subdivision.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvanta {

// A saved practice-metronome setting.
struct MetronomePreset {
    QString id;
    QString name;
    int bpm = 120;
    int beatsPerBar = 4;
    int beatUnit = 4;
    Subdivision subdivision = Subdivision::one;
    // Nothing in this struct keeps its length equal to beatsPerBar.
    std::vector<AccentLevel> accentPattern;  // one accent per beat
    ClickSoundSet clickSoundSet = ClickSoundSet::tock;
    int masterVolumePercent = 80;  // 0..100
    std::optional<IntervalSettings> intervalSettings;  // absent = off

    friend bool operator==(const MetronomePreset&, const MetronomePreset&) = default;
};

}  // namespace orvanta
