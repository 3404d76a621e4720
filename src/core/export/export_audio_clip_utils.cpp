/*
 * Prepares clips for export mixing: ensureStereo widens mono to interleaved stereo, and
 * resampleClip converts any rate to 44,100 Hz by linear interpolation between neighbouring frames.
 */
#include "core/export/export_audio_clip_utils.h"

#include "core/errors/orvanta_error.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvanta {

namespace {
constexpr int kTargetRate = 44100;
}

ExportAudioClip ensureStereo(const ExportAudioClip& clip) {
    if (clip.channelCount() == 2) return clip;
    if (clip.channelCount() != 1)
        throw ArgumentError(QStringLiteral("channelCount"),
                            QStringLiteral("Only mono (1) clips can be converted to stereo."), clip.channelCount());
    const auto mono = clip.samples();
    std::vector<float> stereo(mono.size() * 2);
    // Samples are interleaved, so mono frame i fills stereo indices 2i and 2i+1.
    for (std::size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    return ExportAudioClip(std::move(stereo), clip.sampleRate(), 2);
}

ExportAudioClip resampleClip(const ExportAudioClip& clip) {
    if (clip.sampleRate() == kTargetRate) return clip;
    const std::size_t inFrames = clip.frameCount();
    const int channels = clip.channelCount();
    // An empty clip, or one without channels, becomes an empty clip marked 44,100 Hz.
    if (inFrames == 0 || channels <= 0) return ExportAudioClip({}, kTargetRate, channels);
    const double ratio = static_cast<double>(clip.sampleRate()) / kTargetRate;
    // Example: at 22,050 Hz the ratio is 0.5, so 1,000 input frames become floor(1,000 / 0.5) =
    // 2,000 output frames.
    const auto outFrames = static_cast<std::size_t>(std::floor(static_cast<double>(inFrames) / ratio));
    const auto in = clip.samples();
    const auto n = static_cast<std::size_t>(channels);
    std::vector<float> out(outFrames * n);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double position = static_cast<double>(i) * ratio;
        const auto e = static_cast<std::size_t>(std::floor(position));
        // next is clamped to the last input frame: in the 22,050 Hz example, output frame 1,999
        // reads position 999.5, with e and next both 999, so it repeats the final sample instead
        // of reading past the end.
        const std::size_t next = std::min(e + 1, inFrames - 1);
        const double fraction = position - static_cast<double>(e);
        for (std::size_t c = 0; c < n; ++c) {
            const double a = in[e * n + c];
            const double b = in[next * n + c];
            out[i * n + c] = static_cast<float>(a + (b - a) * fraction);
        }
    }
    return ExportAudioClip(std::move(out), kTargetRate, channels);
}

}  // namespace orvanta
