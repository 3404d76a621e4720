#pragma once

#include <span>
#include <vector>

namespace orvanta {

// Folds more than two channels to stereo: left-side speakers go left, right-side right, centre
// speakers to both at -3 dB, LFE is left out; each side is normalised by the sum of its weights
// so the fold never clips, and a layout with nothing on one side still sounds on both.
class StereoFold {
public:
    // channelMap: libsndfile's SF_CHANNEL_MAP_* value of each channel; any other size means the
    // usual WAVE order.
    StereoFold(int channelCount, const std::vector<int>& channelMap);

    // Writes the stereo frames of `input` (interleaved frames of channelCount samples) to `output`,
    // which has room for two samples per frame.
    void fold(std::span<const float> input, float* output) const;

private:
    struct SideWeights {
        float left = 0;
        float right = 0;
    };
    static SideWeights weightsForMappedChannel(int position);
    static SideWeights weightsForUnmappedChannel(int index);

    std::vector<SideWeights> weights_;
    bool leftEmpty_ = false;
    bool rightEmpty_ = false;
};

}  // namespace orvanta
