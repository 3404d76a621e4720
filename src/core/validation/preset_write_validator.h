#pragma once

#include "core/domain/metronome_preset.h"

namespace orvanta {

// Checks a metronome preset before it is written; stops at the first violation with an ArgumentError.
class PresetWriteValidator {
public:
    void validate(const MetronomePreset& preset) const;
};

}  // namespace orvanta
