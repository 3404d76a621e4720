#pragma once

#include "core/domain/export_audio_clip.h"

#include <QMetaType>

#include <memory>
#include <span>
#include <vector>

namespace orvanta {

// A backing file as the song editor's offset strip draws it: at most kMaxPeaks peak values in
// 0..1, in time order, each standing for an equal share of the clip, and the clip's duration in
// whole milliseconds. Copies share the peaks; two waveforms are the same when they share them
// (the strip repaints only for another waveform or another offset).
class LinkedAudioWaveformData {
public:
    static constexpr int kMaxPeaks = 4800;
    // The strip shows at most this much audio across its width.
    static constexpr int kMaxVisibleWindowMillis = 1800;

    LinkedAudioWaveformData() = default;
    LinkedAudioWaveformData(std::vector<float> peaks, int durationMillis);

    // Buckets of frames, each giving the largest absolute sample of any channel (samples that are
    // not numbers ignored, the result clamped to 0..1).
    static LinkedAudioWaveformData fromClip(const ExportAudioClip& clip);

    std::span<const float> peaks() const;
    int peakCount() const { return peaks_ ? static_cast<int>(peaks_->size()) : 0; }
    int durationMillis() const { return durationMillis_; }
    // The length of audio across the strip's width: the duration within 1..1800 ms.
    int visibleWindowMillis() const;

    bool sameAs(const LinkedAudioWaveformData& other) const {
        return peaks_ == other.peaks_ && durationMillis_ == other.durationMillis_;
    }

private:
    std::shared_ptr<const std::vector<float>> peaks_;
    int durationMillis_ = 0;
};

}  // namespace orvanta

Q_DECLARE_METATYPE(orvanta::LinkedAudioWaveformData)
