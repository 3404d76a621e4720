/*
 * Picks a value count and rate for a waveform of a given duration, and averages a clip's absolute
 * samples into a given number of values. The loader passes the chosen count as reduceToWaveform's
 * valueCount.
 */
#include "core/decoding/waveform_reducer.h"

#include <algorithm>
#include <cmath>

namespace orvanta {

WaveformShape chooseWaveformShape(std::chrono::milliseconds duration, int maxValues, int maxRate) {
    const long long ms = duration.count();
    if (ms <= 0 || maxValues <= 0 || maxRate <= 0) return {};
    // The highest rate at which maxValues still cover the duration; lower rates are tried too,
    // because a slightly lower rate may land count / rate nearer the duration.
    const long long highest = std::clamp<long long>(static_cast<long long>(maxValues) * 1000 / ms, 1, maxRate);
    WaveformShape best;
    double bestError = 0;
    // At most half the rates below the highest are tried. For 1,234 ms with 48,000 values and a
    // rate cap of 48,000, the highest rate is 38,897 with 47,999 values, 0.03 ms off, so the
    // search stops at once.
    const long long lowest = std::max<long long>(1, highest - std::max<long long>(1, highest / 2));
    for (long long rate = highest; rate >= lowest; --rate) {
        const long long count = std::min<long long>(maxValues, std::llround(static_cast<double>(ms) * rate / 1000.0));
        const double error = std::abs(static_cast<double>(count) * 1000.0 / rate - static_cast<double>(ms));
        // The 1e-9 margin keeps the higher rate when two errors tie.
        if (best.sampleRate == 0 || error < bestError - 1e-9) {
            best = {static_cast<int>(count), static_cast<int>(rate)};
            bestError = error;
        }
        // An error under half a millisecond cannot be improved against a whole-millisecond
        // duration.
        if (bestError < 0.5) break;
    }
    return best;
}

std::vector<float> reduceToWaveform(const ExportAudioClip& clip, int valueCount) {
    const std::size_t frames = clip.frameCount();
    const auto channels = static_cast<std::size_t>(std::max(clip.channelCount(), 1));
    if (valueCount <= 0 || frames == 0) return {};
    const auto count = static_cast<std::size_t>(valueCount);
    const auto samples = clip.samples();
    std::vector<float> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Share i spans frames i·frames/count up to (i+1)·frames/count and is at least one frame
        // wide. Ten frames in 4 values gives the frame ranges 0–1, 2–4, 5–6 and 7–9.
        const std::size_t first = i * frames / count;
        const std::size_t end = std::max(first + 1, (i + 1) * frames / count);
        double sum = 0;
        for (std::size_t s = first * channels; s < std::min(end, frames) * channels; ++s) sum += std::abs(samples[s]);
        // The divisor counts every sample of the share across all channels.
        values[i] = static_cast<float>(sum / static_cast<double>((std::min(end, frames) - first) * channels));
    }
    return values;
}

}  // namespace orvanta
