#pragma once

#include "core/domain/click_sound_set.h"

#include <array>
#include <cstddef>

namespace orvanta {

// The volume factor of each of a click kit's four sounds (0..1), set by the mixer.
class ClickChannelVolumeProfile {
public:
    ClickChannelVolumeProfile() = default;
    ClickChannelVolumeProfile(double accentHigh, double accentLow, double normal, double subdivision)
        : volumes_{accentHigh, accentLow, normal, subdivision} {}

    double volumeFor(ClickSoundVariant variant) const { return volumes_[static_cast<std::size_t>(variant)]; }

    // A copy with that variant's factor replaced; the caller clamps.
    ClickChannelVolumeProfile copyWithVolume(ClickSoundVariant variant, double volume) const {
        ClickChannelVolumeProfile copy = *this;
        copy.volumes_[static_cast<std::size_t>(variant)] = volume;
        return copy;
    }

    friend bool operator==(const ClickChannelVolumeProfile&, const ClickChannelVolumeProfile&) = default;

private:
    std::array<double, 4> volumes_{1.0, 1.0, 1.0, 1.0};
};

}  // namespace orvanta
