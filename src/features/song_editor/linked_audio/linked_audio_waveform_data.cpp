/*
 * Reduces a decoded clip to at most kMaxPeaks absolute peaks plus a rounded duration in
 * milliseconds. Both are held in a shared, immutable vector, so copies are cheap and sameAs
 * compares by identity.
 */
#include "features/song_editor/linked_audio/linked_audio_waveform_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orvanta {

LinkedAudioWaveformData::LinkedAudioWaveformData(std::vector<float> peaks, int durationMillis)
    : peaks_(std::make_shared<const std::vector<float>>(std::move(peaks))), durationMillis_(std::max(durationMillis, 0)) {}

LinkedAudioWaveformData LinkedAudioWaveformData::fromClip(const ExportAudioClip& clip) {
    // A channel count below 1 counts as 1, which avoids division by zero. Samples left over after
    // whole frames are dropped.
    const auto channels = static_cast<std::size_t>(std::max(clip.channelCount(), 1));
    const std::size_t frames = clip.sampleCount() / channels;
    // Example: 88,200 frames at 44,100 Hz give 2000 ms. A zero sample rate, or a clip under 0.5
    // ms, gives 0.
    const double exactMillis = clip.sampleRate() > 0 ? static_cast<double>(frames) * 1000.0 / clip.sampleRate() : 0.0;
    const long long rounded = std::llround(exactMillis);
    const int duration = rounded < 1 ? 0 : static_cast<int>(std::min<long long>(rounded, INT32_MAX));

    // Rounds frames divided by kMaxPeaks upward. Example: 96,001 frames give 21 frames per bucket
    // and 4572 peaks.
    const std::size_t bucket =
        frames <= static_cast<std::size_t>(kMaxPeaks) ? 1 : (frames + kMaxPeaks - 1) / static_cast<std::size_t>(kMaxPeaks);
    const auto samples = clip.samples();
    std::vector<float> peaks;
    peaks.reserve((frames + bucket - 1) / bucket);
    for (std::size_t start = 0; start < frames; start += bucket) {
        const std::size_t end = std::min(start + bucket, frames);
        float peak = 0.0f;
        // Samples are read as interleaved frames, so the range covers every channel of the
        // bucket's frames.
        for (std::size_t s = start * channels; s < end * channels; ++s) {
            // A NaN never compares greater, so it is skipped; an infinity clamps to 1 below.
            const float magnitude = std::fabs(samples[s]);
            if (magnitude > peak) peak = magnitude;
        }
        peaks.push_back(std::min(peak, 1.0f));
    }
    return LinkedAudioWaveformData(std::move(peaks), duration);
}

// A default-constructed waveform has no peaks and yields an empty span.
std::span<const float> LinkedAudioWaveformData::peaks() const {
    if (!peaks_) return {};
    return std::span<const float>(*peaks_);
}

int LinkedAudioWaveformData::visibleWindowMillis() const {
    // A zero duration still yields a 1 ms window.
    return std::clamp(durationMillis_, 1, kMaxVisibleWindowMillis);
}

}  // namespace orvanta
