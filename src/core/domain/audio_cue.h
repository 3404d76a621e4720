#pragma once

#include "core/domain/enum_names.h"

#include <QString>

#include <optional>

namespace orvanta {

// Five synthesised tones, a spoken text and a user's audio file.
enum class AudioCueType { intervalSignal, maxSignal, lowPulse, midPulse, highPulse, voice, customFile };

template <>
struct EnumNames<AudioCueType> {
    static constexpr std::string_view typeName = "AudioCueType";
    static constexpr std::array<std::string_view, 7> names{"intervalSignal", "maxSignal", "lowPulse", "midPulse",
                                                           "highPulse",      "voice",     "customFile"};
};

// "Interval signal", "Max signal", "Low pulse", "Mid pulse", "High pulse", "Voice", "Custom file".
QString displayLabel(AudioCueType type);

// A sound played for an event or a transition step.
struct AudioCue {
    AudioCueType type = AudioCueType::intervalSignal;
    std::optional<QString> voiceText;              // spoken by a voice cue
    std::optional<QString> voiceIdentifier;        // absent: the default voice
    std::optional<QString> customFilePath;         // a copy in the linked-audio folder
    std::optional<QString> customFileDisplayName;  // file name shown for a customFile cue
    int volumePercent = 100;                       // 0..100

    friend bool operator==(const AudioCue&, const AudioCue&) = default;
};

}  // namespace orvanta
