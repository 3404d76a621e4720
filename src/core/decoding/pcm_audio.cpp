#include "core/decoding/pcm_audio.h"

#include "core/errors/orvanta_error.h"

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace orvanta {
namespace {

struct SideWeights {
    float left = 0;
    float right = 0;
};

constexpr float kCentreWeight = 0.70710678f;

// About 1.5 s of input per resampler call: a few milliseconds of work between cancel checks.
constexpr std::size_t kResampleBlockFrames = 1 << 16;

// The calling thread does the work: the export already decodes one file per core.
constexpr unsigned kResamplerThreads = 1;

struct SoxrDeleter {
    void operator()(soxr* resampler) const { soxr_delete(resampler); }
};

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

PcmAudio resampleTo(PcmAudio audio, int targetRate, const CancellationToken& cancellation) {
    if (audio.sampleRate == targetRate || audio.channelCount <= 0) return audio;
    if (audio.sampleRate <= 0) throw ArgumentError("sampleRate", "must be greater than zero", audio.sampleRate);
    const auto inFrames = static_cast<std::size_t>(audio.frameCount());
    const auto channels = static_cast<unsigned>(audio.channelCount);
    const double ratio = static_cast<double>(targetRate) / audio.sampleRate;
    const auto capacity = static_cast<std::size_t>(std::ceil(static_cast<double>(inFrames) * ratio)) + 16;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(kResamplerThreads);
    soxr_error_t error = nullptr;
    const std::unique_ptr<soxr, SoxrDeleter> resampler(
        soxr_create(audio.sampleRate, targetRate, channels, &error, &io, &quality, &runtime));
    if (error || !resampler) throw FormatError(QStringLiteral("Resampling failed: %1").arg(QString::fromUtf8(error)));

    std::vector<float> out(capacity * channels);
    std::size_t consumed = 0;
    std::size_t produced = 0;
    // The last block is passed with its length inverted, libsoxr's mark for the end of the input,
    // exactly as its one-shot call does; then whatever is still buffered is drained.
    for (bool last = false; !last;) {
        cancellation.throwIfCancelled();
        const std::size_t length = std::min(kResampleBlockFrames, inFrames - consumed);
        last = consumed + length >= inFrames;
        std::size_t used = 0;
        std::size_t made = 0;
        error = soxr_process(resampler.get(), audio.samples.data() + consumed * channels, last ? ~length : length,
                             &used, out.data() + produced * channels, capacity - produced, &made);
        if (error) throw FormatError(QStringLiteral("Resampling failed: %1").arg(QString::fromUtf8(error)));
        consumed += used;
        produced += made;
        if (!last && used == 0 && made == 0) break;  // no room left: cannot happen with the capacity above
    }
    for (std::size_t made = 1; made > 0 && produced < capacity;) {
        made = 0;
        error = soxr_process(resampler.get(), nullptr, 0, nullptr, out.data() + produced * channels,
                             capacity - produced, &made);
        if (error) throw FormatError(QStringLiteral("Resampling failed: %1").arg(QString::fromUtf8(error)));
        produced += made;
    }
    audio.samples = {};  // the input goes before the output is trimmed, so both are never copied
    out.resize(produced * channels);
    audio.samples = std::move(out);
    audio.sampleRate = targetRate;
    return audio;
}

}  // namespace orvanta
