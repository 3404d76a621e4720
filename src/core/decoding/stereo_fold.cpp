/*
 * Builds a left and right weight for each channel once, then applies them to every interleaved
 * frame in fold(). The weights come from libsndfile's channel map when it has one entry per
 * channel, and otherwise from the channel's index. Each side's weights are scaled to sum to 1, and
 * a side with no weight at all copies the other side when folding.
 */
#include "core/decoding/stereo_fold.h"

#include <sndfile.h>

namespace orvanta {
namespace {

// 1/√2, about -3 dB, given to both sides.
constexpr float kCentreWeight = 0.70710678f;

}  // namespace

StereoFold::SideWeights StereoFold::weightsForMappedChannel(int position) {
    switch (position) {
        case SF_CHANNEL_MAP_LEFT:
        case SF_CHANNEL_MAP_FRONT_LEFT:
        case SF_CHANNEL_MAP_REAR_LEFT:
        case SF_CHANNEL_MAP_SIDE_LEFT:
        case SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER:
        case SF_CHANNEL_MAP_TOP_FRONT_LEFT:
        case SF_CHANNEL_MAP_TOP_REAR_LEFT:
            return {1, 0};
        case SF_CHANNEL_MAP_RIGHT:
        case SF_CHANNEL_MAP_FRONT_RIGHT:
        case SF_CHANNEL_MAP_REAR_RIGHT:
        case SF_CHANNEL_MAP_SIDE_RIGHT:
        case SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER:
        case SF_CHANNEL_MAP_TOP_FRONT_RIGHT:
        case SF_CHANNEL_MAP_TOP_REAR_RIGHT:
            return {0, 1};
        case SF_CHANNEL_MAP_LFE:
            return {0, 0};
        default:  // mono, the centre positions and anything unnamed
            return {kCentreWeight, kCentreWeight};
    }
}

// Without a map, the usual WAVE order: FL FR FC LFE BL BR FLC FRC BC SL SR, then alternating.
StereoFold::SideWeights StereoFold::weightsForUnmappedChannel(int index) {
    // Index 2 and index 8 go to both sides and index 3 to neither; every other index alternates by
    // parity, even to the left and odd to the right, so 4 goes left and 5 goes right.
    switch (index) {
        case 2:
        case 8:
            return {kCentreWeight, kCentreWeight};
        case 3:
            return {0, 0};
        default:
            return index % 2 == 0 ? SideWeights{1, 0} : SideWeights{0, 1};
    }
}

StereoFold::StereoFold(int channelCount, const std::vector<int>& channelMap)
    : weights_(static_cast<std::size_t>(channelCount > 0 ? channelCount : 0)) {
    // A map whose length differs from the channel count is ignored, and the index order is used
    // instead.
    const bool mapped = channelMap.size() == weights_.size();
    float leftSum = 0;
    float rightSum = 0;
    for (std::size_t c = 0; c < weights_.size(); ++c) {
        weights_[c] = mapped ? weightsForMappedChannel(channelMap[c]) : weightsForUnmappedChannel(static_cast<int>(c));
        leftSum += weights_[c].left;
        rightSum += weights_[c].right;
    }
    // Dividing by the side's sum bounds each output by the largest input magnitude. Six channels
    // in index order give left weights 1, 0, 0.707, 0, 1, 0, which sum to 2.707, so channel 0
    // becomes about 0.369 and channel 2 about 0.261.
    for (auto& w : weights_) {
        w.left = leftSum > 0 ? w.left / leftSum : 0;
        w.right = rightSum > 0 ? w.right / rightSum : 0;
    }
    // One unmapped channel is index 0, which weighs only left, so the right side is empty and gets
    // the left signal.
    leftEmpty_ = leftSum <= 0;
    rightEmpty_ = rightSum <= 0;
}

void StereoFold::fold(std::span<const float> input, float* output) const {
    const std::size_t channels = weights_.size();
    if (channels == 0) return;
    // A trailing partial frame is dropped by the integer division.
    const std::size_t frames = input.size() / channels;
    const float* in = input.data();
    for (std::size_t f = 0; f < frames; ++f) {
        float left = 0;
        float right = 0;
        for (std::size_t c = 0; c < channels; ++c) {
            const float x = in[f * channels + c];
            left += weights_[c].left * x;
            right += weights_[c].right * x;
        }
        // When both sides are empty, both assignments leave 0.
        if (leftEmpty_) left = right;
        if (rightEmpty_) right = left;
        output[f * 2] = left;
        output[f * 2 + 1] = right;
    }
}

}  // namespace orvanta
