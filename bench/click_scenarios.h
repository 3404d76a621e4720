#pragma once

#include "core/audio/metronome_click_engine_config.h"

#include <utility>
#include <vector>

namespace orvanta::bench {

// 64 bars mixing tempos 60..240, meters 3/4, 7/8, 5/16 and 4/4, subdivisions one to four, muted beats:
// the sequence both the click timing and the audio placement benchmarks play.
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

}  // namespace orvanta::bench
