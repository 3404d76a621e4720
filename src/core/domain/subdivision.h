#pragma once

#include "core/domain/enum_names.h"

namespace orvanta {

// Pulses per beat: one (the beat alone) to eight.
enum class Subdivision { one, two, three, four, five, six, seven, eight };

template <>
struct EnumNames<Subdivision> {
    static constexpr std::string_view typeName = "Subdivision";
    static constexpr std::array<std::string_view, 8> names{"one", "two",   "three", "four",
                                                           "five", "six", "seven", "eight"};
};

// Number of pulses per beat: one = 1 .. eight = 8.
constexpr int pulseCount(Subdivision subdivision) { return static_cast<int>(subdivision) + 1; }

// "Off" for one, otherwise "+<index>" (two = "+1", eight = "+7").
QString displayLabel(Subdivision subdivision);

}  // namespace orvanta
