#pragma once

#include "core/decoding/audio_file_decoder.h"
#include "core/decoding/linked_audio_clip_loader.h"

namespace orvanta {

// Loads a linked audio file as real audio, 44,100 Hz stereo float (mono files are doubled to
// both sides), for the export's backing track on the desktop build. The decode runs off the UI
// loop; a missing or undecodable file fails with the decoder's error naming the file.
// Loads started together decode in parallel, at most one per processor core at a time across
// the process; the others wait for a free core (and stop waiting when they are cancelled).
class FullResolutionLinkedAudioClipLoader final : public LinkedAudioClipLoader {
public:
    explicit FullResolutionLinkedAudioClipLoader(AudioFileDecoder decoder = AudioFileDecoder());

    QCoro::Task<ExportAudioClip> loadClip(LinkedAudioFile file) override;
    QCoro::Task<ExportAudioClip> loadClip(LinkedAudioFile file, CancellationToken cancellation) override;

private:
    AudioFileDecoder decoder_;
};

}  // namespace orvanta
