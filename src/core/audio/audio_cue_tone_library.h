#pragma once

#include "core/domain/audio_cue.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace orvanta {

// One synthesised cue tone: a sine of that frequency and length. assetKey is the name the
// tone is loaded under; no file of that name exists.
struct AudioCueToneSpec {
    double frequencyHz = 0.0;
    std::chrono::microseconds duration{0};
    QString assetKey;
    friend bool operator==(const AudioCueToneSpec&, const AudioCueToneSpec&) = default;
};

// The five tone cues (interval and max signals, low, mid and high pulses), built as mono
// 16-bit WAV files in memory: a sine at amplitude 0.35 with linear fades of a twentieth
// of its length at both ends.
class AudioCueToneLibrary {
public:
    static constexpr int kSampleRate = 44100;

    // None for voice and customFile cues.
    static std::optional<AudioCueToneSpec> specFor(AudioCueType type);
    static QByteArray buildWaveFile(const AudioCueToneSpec& spec);
    // The tone's samples before encoding.
    static std::vector<float> synthesize(const AudioCueToneSpec& spec);
};

}  // namespace orvanta
