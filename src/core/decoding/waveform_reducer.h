#pragma once

#include "core/domain/export_audio_clip.h"

#include <chrono>

namespace orvanta {

// How many waveform values, at which rate, represent a stretch of audio: at most maxValues
// values, never more than one per decoded frame, and count / rate as close to the duration as
// whole numbers allow (exact to the millisecond whenever the rate is 1,000 or more).
struct WaveformShape {
    int valueCount = 0;
    int sampleRate = 0;
    friend bool operator==(const WaveformShape&, const WaveformShape&) = default;
};

WaveformShape chooseWaveformShape(std::chrono::milliseconds duration, int maxValues, int maxRate);

// The clip as valueCount mono values, each the mean of the absolute sample values (all
// channels) in its even share of the frames. A signed mean would cancel to a flat line.
std::vector<float> reduceToWaveform(const ExportAudioClip& clip, int valueCount);

}  // namespace orvanta
