#pragma once

#include "features/song_editor/linked_audio/linked_audio_waveform_data.h"

#include <optional>

namespace orvanta {

// A horizontal drag on the offset strip: the offset when it began and the distance dragged since,
// in logical pixels. Dragging the whole width moves the offset by 0.35 of the visible window, so
// that the file can be placed to the millisecond.
struct LinkedAudioWaveformDrag {
    static constexpr double kFactor = 0.35;

    std::optional<int> startOffsetMillis;  // none outside a drag
    double distance = 0.0;

    static LinkedAudioWaveformDrag begin(int offsetMillis) { return {offsetMillis, 0.0}; }
    static LinkedAudioWaveformDrag end() { return {}; }

    // The drag after a movement of dx, and the offset it gives: none when there is nothing to
    // drag (outside a drag, no waveform or one of 0 ms, or a strip without width).
    struct Update;
    Update moved(double dx, double width, const std::optional<LinkedAudioWaveformData>& waveform) const;

    friend bool operator==(const LinkedAudioWaveformDrag&, const LinkedAudioWaveformDrag&) = default;
};

struct LinkedAudioWaveformDrag::Update {
    LinkedAudioWaveformDrag drag;
    std::optional<int> offsetMillis;
};

}  // namespace orvanta
