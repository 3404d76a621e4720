#pragma once

#include "core/domain/accent_level.h"

namespace orvanta {

// What the click engine reports for every pulse, muted or not.
struct MetronomeBeatTick {
    int barIndex = 1;       // bar of the run, from 1 (with a configuration list, bar n is its element n)
    int beatIndex = 1;      // beat within the bar, from 1
    int pulseIndex = 1;     // pulse within the beat, from 1
    int pulsesPerBeat = 1;  // of the bar's configuration, 1..8
    AccentLevel accentLevel = AccentLevel::normal;  // of the current beat, also on its later pulses
    int bpm = 120;
    int beatsPerBar = 4;
    int beatUnit = 4;

    friend bool operator==(const MetronomeBeatTick&, const MetronomeBeatTick&) = default;
};

}  // namespace orvanta
