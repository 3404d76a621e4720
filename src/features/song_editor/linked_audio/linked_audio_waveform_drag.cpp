#include "features/song_editor/linked_audio/linked_audio_waveform_drag.h"

#include <algorithm>
#include <cmath>

namespace orvanta {

LinkedAudioWaveformDrag::Update LinkedAudioWaveformDrag::moved(
    double dx, double width, const std::optional<LinkedAudioWaveformData>& waveform) const {
    // A file that could not be read (0 ms) takes no drags: its stored offset must survive.
    if (!startOffsetMillis || !waveform || waveform->durationMillis() <= 0 || !(width > 0) || !std::isfinite(dx))
        return {*this, std::nullopt};
    LinkedAudioWaveformDrag next = *this;
    next.distance += dx;
    const double moved = waveform->visibleWindowMillis() * (next.distance / width * kFactor);
    const double target = std::round(static_cast<double>(*startOffsetMillis) + moved);
    const int offset = static_cast<int>(std::clamp(target, 0.0, static_cast<double>(waveform->durationMillis())));
    return {next, offset};
}

}  // namespace orvanta
