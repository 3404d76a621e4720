#pragma once

#include "core/decoding/audio_duration_reader.h"
#include "core/decoding/audio_file_decoder.h"
#include "core/decoding/linked_audio_clip_loader.h"

namespace orvanta {

// The desktop loader of waveforms: at most 48,000 mono values, each the mean of the absolute
// sample values of its share of the file, at a rate chosen so that values / rate is the
// decoded duration. The song editor draws its waveform and offset strip from it. The file is
// decoded in full off the UI loop; the header's duration is used only when the decode yields
// no frames. A missing file gives an empty mono clip at 44,100 Hz and a warning.
class SoLoudLinkedAudioClipLoader final : public LinkedAudioClipLoader {
public:
    static constexpr int kMaxValues = 48000;
    static constexpr int kFallbackSampleRate = 44100;

    explicit SoLoudLinkedAudioClipLoader(AudioFileDecoder decoder = AudioFileDecoder(),
                                         AudioDurationReader durationReader = AudioDurationReader());

    QCoro::Task<ExportAudioClip> loadClip(LinkedAudioFile file) override;

private:
    AudioFileDecoder decoder_;
    AudioDurationReader durationReader_;
};

}  // namespace orvanta
