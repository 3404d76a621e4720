#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace orvanta::testing {

// A sound found in recorded output: where it begins, how many frames it lasts above the threshold,
// and its level at its first frame.
struct ClickOnset {
    std::size_t frame = 0;
    int length = 0;
    float level = 0;
};

// The sounds in one channel of interleaved stereo samples: runs of frames whose magnitude is above
// threshold.
inline std::vector<ClickOnset> findOnsets(std::span<const float> stereo, int channel, float threshold = 1e-4f) {
    std::vector<ClickOnset> onsets;
    const std::size_t frames = stereo.size() / 2;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const float value = stereo[2 * frame + channel];
        if (std::fabs(value) <= threshold) continue;
        ClickOnset onset{frame, 0, value};
        while (frame < frames && std::fabs(stereo[2 * frame + channel]) > threshold) {
            ++onset.length;
            ++frame;
        }
        onsets.push_back(onset);
    }
    return onsets;
}

}  // namespace orvanta::testing
