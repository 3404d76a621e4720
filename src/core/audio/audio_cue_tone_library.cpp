/*
 * Maps each tone cue type to a fixed frequency, length and asset key, turns such a spec into float
 * samples, and passes them to WaveFileEncoder to build the WAV bytes in memory.
 */
#include "core/audio/audio_cue_tone_library.h"

#include "core/audio/wave_file_encoder.h"

#include <algorithm>
#include <cmath>

namespace orvanta {

using std::chrono::milliseconds;

std::optional<AudioCueToneSpec> AudioCueToneLibrary::specFor(AudioCueType type) {
    switch (type) {
    case AudioCueType::intervalSignal:
        return AudioCueToneSpec{800.0, milliseconds(180), "generated://cue/interval_signal.wav"};
    case AudioCueType::maxSignal:
        return AudioCueToneSpec{1000.0, milliseconds(180), "generated://cue/max_signal.wav"};
    case AudioCueType::lowPulse:
        return AudioCueToneSpec{450.0, milliseconds(120), "generated://cue/low_pulse.wav"};
    case AudioCueType::midPulse:
        return AudioCueToneSpec{800.0, milliseconds(120), "generated://cue/mid_pulse.wav"};
    case AudioCueType::highPulse:
        return AudioCueToneSpec{1000.0, milliseconds(120), "generated://cue/high_pulse.wav"};
    case AudioCueType::voice:
    case AudioCueType::customFile:
        return std::nullopt;
    }
    // Reached only for a value outside the enumerators, which then gets no tone, like voice and
    // customFile.
    return std::nullopt;
}

std::vector<float> AudioCueToneLibrary::synthesize(const AudioCueToneSpec& spec) {
    // The duration is in microseconds, so 180 ms gives 180000 * 44100 / 1000000 = 7938 samples,
    // with integer division rounding down; a negative duration gives no samples.
    const long long n = std::max<long long>(0, spec.duration.count() * kSampleRate / 1'000'000);
    // Each fade is a twentieth of the tone (396 samples for 7938) and at least one sample, so the
    // divisions below never divide by zero.
    const long long ramp = std::max<long long>(1, n / 20);
    constexpr double twoPi = 6.283185307179586;
    std::vector<float> samples(static_cast<std::size_t>(n));
    for (long long i = 0; i < n; ++i) {
        const double attack = i < ramp ? static_cast<double>(i) / static_cast<double>(ramp) : 1.0;
        // The release reaches 1/ramp on the last sample rather than zero, while the attack starts
        // at exactly zero.
        const double release = i >= n - ramp ? static_cast<double>(n - i) / static_cast<double>(ramp) : 1.0;
        const double envelope = std::clamp(std::min(attack, release), 0.0, 1.0);
        const double value = std::sin((static_cast<double>(i) / 44100.0) * (spec.frequencyHz * twoPi)) * 0.35 * envelope;
        samples[static_cast<std::size_t>(i)] = static_cast<float>(value);
    }
    return samples;
}

QByteArray AudioCueToneLibrary::buildWaveFile(const AudioCueToneSpec& spec) {
    return WaveFileEncoder::encode(1, synthesize(spec));
}

}  // namespace orvanta
