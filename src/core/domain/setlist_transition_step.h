#pragma once

#include "core/domain/audio_cue.h"
#include "core/domain/enum_names.h"

#include <QString>

#include <optional>

namespace orvanta {

// The four kinds of step run before a setlist slot's song.
enum class SetlistTransitionStepType { countInBars, pauseTimer, manual, audio };

template <>
struct EnumNames<SetlistTransitionStepType> {
    static constexpr std::string_view typeName = "SetlistTransitionStepType";
    static constexpr std::array<std::string_view, 4> names{"countInBars", "pauseTimer", "manual", "audio"};
};

// "Count-in bars", "Pause timer", "Manual wait", "Audio cue".
QString displayLabel(SetlistTransitionStepType type);

struct SetlistTransitionStep {
    QString id;
    SetlistTransitionStepType type = SetlistTransitionStepType::manual;
    int value = 0;  // countInBars: bars; pauseTimer: seconds; manual and audio: 0
    std::optional<AudioCue> audioCue;  // only for an audio step

    friend bool operator==(const SetlistTransitionStep&, const SetlistTransitionStep&) = default;
};

}  // namespace orvanta
