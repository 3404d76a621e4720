#pragma once

#include "core/domain/enum_names.h"

namespace orvanta {

// The accent of one beat; mute sounds nothing on the beat's first pulse.
enum class AccentLevel { high, normal, low, mute };

template <>
struct EnumNames<AccentLevel> {
    static constexpr std::string_view typeName = "AccentLevel";
    static constexpr std::array<std::string_view, 4> names{"high", "normal", "low", "mute"};
};

// "H", "N", "L", "M".
QString displayLabel(AccentLevel level);

}  // namespace orvanta
