#pragma once

#include "core/domain/enum_names.h"

namespace orvanta {

// The six click kits; tock is the default.
enum class ClickSoundSet { tock, blip, drumKit, hype, metalKit, mightyKit };

template <>
struct EnumNames<ClickSoundSet> {
    static constexpr std::string_view typeName = "ClickSoundSet";
    static constexpr std::array<std::string_view, 6> names{"tock", "blip",     "drumKit",
                                                           "hype", "metalKit", "mightyKit"};
};

// The four samples of a kit.
enum class ClickSoundVariant { accentHigh, accentLow, normal, subdivision };

template <>
struct EnumNames<ClickSoundVariant> {
    static constexpr std::string_view typeName = "ClickSoundVariant";
    static constexpr std::array<std::string_view, 4> names{"accentHigh", "accentLow", "normal", "subdivision"};
};

// "Tock", "Blip", "Drum Kit", "Hype", "Metal Kit", "Mighty Kit".
QString displayLabel(ClickSoundSet set);

}  // namespace orvanta
