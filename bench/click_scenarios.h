#pragma once

#include "core/click/metronome_click_engine_config.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvanta::bench {

// What the click timing and the audio placement benchmarks share: the scenarios they play, the
// grid each scenario's pulses must sit on (computed from the configurations alone) and the
// "--seconds N" option that shortens every scenario.

struct ClickScenario {
    std::string name;
    std::vector<MetronomeClickEngineConfig> bars;  // one element: that configuration for the whole run
    bool repeatLast = true;                        // false: play the list once
    double seconds = 0;
    bool loadUiThread = false;  // keep the UI thread busy 6 ms of every 16 ms
};

struct ExpectedPulse {
    long long dueMicros;
    char kind;  // 'H', 'N', 'L', 'S'; '-' for a muted beat's first pulse, which sounds nothing
};

// 64 bars mixing tempos 60..240, meters 3/4, 7/8, 5/16 and 4/4, subdivisions one to four, muted beats.
inline std::vector<MetronomeClickEngineConfig> mixedSequence() {
    const std::vector<std::pair<int, int>> meters{{3, 4}, {7, 8}, {5, 16}, {4, 4}};
    std::vector<MetronomeClickEngineConfig> bars;
    for (int i = 0; i < 64; ++i) {
        const auto [beats, unit] = meters[i % meters.size()];
        std::vector<AccentLevel> accents{AccentLevel::high, AccentLevel::normal, AccentLevel::low};
        if (i % 3 == 1) accents.push_back(AccentLevel::mute);
        bars.push_back({60 + (i * 37) % 181, beats, unit, static_cast<Subdivision>(i % 4), accents});
    }
    return bars;
}

inline std::vector<ClickScenario> clickScenarios() {
    const MetronomeClickEngineConfig plain{120, 4, 4, Subdivision::one, {AccentLevel::high}};
    return {
        {"steady_120bpm", {plain}, true, 300},
        {"fastest_320bpm_32nd_x8", {{320, 4, 32, Subdivision::eight, {AccentLevel::high}}}, true, 30},
        {"mixed_sequence_64_bars", mixedSequence(), false, 1e9},
        {"steady_120bpm_busy_ui", {plain}, true, 300, true},
    };
}

// The grid, walked bar by bar from the configurations alone.
inline std::vector<ExpectedPulse> expectedPulses(const std::vector<MetronomeClickEngineConfig>& bars, bool repeatLast,
                                                 long long untilMicros) {
    std::vector<ExpectedPulse> pulses;
    long long due = 0;
    for (std::size_t bar = 0; due < untilMicros && (repeatLast || bar < bars.size()); ++bar) {
        const auto& c = bars[std::min(bar, bars.size() - 1)];
        const int perBeat = static_cast<int>(c.subdivision) + 1;
        const long long interval = std::llround(60.0 / c.bpm * (4.0 / c.beatUnit) / perBeat * 1e6);
        for (int beat = 0; beat < c.beatsPerBar && due < untilMicros; ++beat) {
            const AccentLevel accent = beat < static_cast<int>(c.accents.size()) ? c.accents[beat] : AccentLevel::normal;
            for (int pulse = 0; pulse < perBeat && due < untilMicros; ++pulse) {
                char kind = 'S';
                if (pulse == 0)
                    kind = accent == AccentLevel::high ? 'H'
                           : accent == AccentLevel::low ? 'L'
                           : accent == AccentLevel::mute ? '-'
                                                         : 'N';
                pulses.push_back({due, kind});
                due += interval;
            }
        }
    }
    return pulses;
}

// "--seconds N" (fractions allowed; 0 or absent: full length); none after printing usage.
inline std::optional<double> parseSecondsCap(int argc, char** argv) {
    double cap = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--seconds" && i + 1 < argc) {
            cap = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--seconds N]\n", argv[0]);
            return std::nullopt;
        }
    }
    return cap;
}

}  // namespace orvanta::bench
