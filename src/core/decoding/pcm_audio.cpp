#include "core/decoding/pcm_audio.h"

#include "core/errors/orvanta_error.h"

#include <sndfile.h>
#include <soxr.h>

#include <cmath>
#include <utility>

namespace orvanta {
namespace {

struct SideWeights {
    float left = 0;
    float right = 0;
};

constexpr float kCentreWeight = 0.70710678f;

SideWeights weightsForMappedChannel(int position) {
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
        case SF_CHANNEL_MAP_MONO:
        case SF_CHANNEL_MAP_CENTER:
        case SF_CHANNEL_MAP_FRONT_CENTER:
        case SF_CHANNEL_MAP_REAR_CENTER:
        case SF_CHANNEL_MAP_TOP_CENTER:
        case SF_CHANNEL_MAP_TOP_FRONT_CENTER:
        case SF_CHANNEL_MAP_TOP_REAR_CENTER:
            return {kCentreWeight, kCentreWeight};
        default:
            return {kCentreWeight, kCentreWeight};
    }
}

// Without a map, the usual WAVE order: FL FR FC LFE BL BR FLC FRC BC SL SR, then alternating.
SideWeights weightsForUnmappedChannel(int index) {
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

}  // namespace

PcmAudio foldToStereo(PcmAudio audio) {
    const int channels = audio.channelCount;
    if (channels <= 2) return audio;
    const bool mapped = static_cast<int>(audio.channelMap.size()) == channels;
    std::vector<SideWeights> weights(static_cast<std::size_t>(channels));
    float leftSum = 0;
    float rightSum = 0;
    for (int c = 0; c < channels; ++c) {
        weights[c] = mapped ? weightsForMappedChannel(audio.channelMap[c]) : weightsForUnmappedChannel(c);
        leftSum += weights[c].left;
        rightSum += weights[c].right;
    }
    // A layout with nothing on one side (say, only centre and LFE) still sounds on both.
    for (auto& w : weights) {
        w.left = leftSum > 0 ? w.left / leftSum : 0;
        w.right = rightSum > 0 ? w.right / rightSum : 0;
    }
    const auto frames = static_cast<std::size_t>(audio.frameCount());
    std::vector<float> stereo(frames * 2);
    const float* in = audio.samples.data();
    for (std::size_t f = 0; f < frames; ++f) {
        float left = 0;
        float right = 0;
        for (int c = 0; c < channels; ++c) {
            const float x = in[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            left += weights[c].left * x;
            right += weights[c].right * x;
        }
        if (leftSum <= 0) left = right;
        if (rightSum <= 0) right = left;
        stereo[f * 2] = left;
        stereo[f * 2 + 1] = right;
    }
    audio.samples = std::move(stereo);
    audio.channelCount = 2;
    audio.channelMap.clear();
    return audio;
}

PcmAudio resampleTo(PcmAudio audio, int targetRate) {
    if (audio.sampleRate == targetRate || audio.channelCount <= 0) return audio;
    if (audio.sampleRate <= 0) throw ArgumentError("sampleRate", "must be greater than zero", audio.sampleRate);
    const auto inFrames = static_cast<std::size_t>(audio.frameCount());
    const auto channels = static_cast<unsigned>(audio.channelCount);
    const double ratio = static_cast<double>(targetRate) / audio.sampleRate;
    const auto capacity = static_cast<std::size_t>(std::ceil(static_cast<double>(inFrames) * ratio)) + 16;
    std::vector<float> out(capacity * channels);
    std::size_t done = 0;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_error_t error = soxr_oneshot(audio.sampleRate, targetRate, channels, audio.samples.data(), inFrames,
                                            nullptr, out.data(), capacity, &done, &io, &quality, nullptr);
    if (error) throw FormatError(QStringLiteral("Resampling failed: %1").arg(QString::fromUtf8(error)));
    out.resize(done * channels);
    audio.samples = std::move(out);
    audio.sampleRate = targetRate;
    return audio;
}

}  // namespace orvanta
