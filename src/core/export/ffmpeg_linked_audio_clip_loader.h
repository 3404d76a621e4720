#pragma once

#include "core/export/ffmpeg_audio_export_client.h"
#include "core/decoding/linked_audio_clip_loader.h"

#include <QString>

#include <memory>

namespace orvanta {

// Decodes a linked audio file to 44,100 Hz stereo with ffmpeg: into "linked_audio.wav" in a
// private temporary folder whose name begins "orvanta_linked_audio_", then read back. Only an
// existing regular local file is ever handed to ffmpeg. The folder is removed in every case.
class FfmpegLinkedAudioClipLoader final : public LinkedAudioClipLoader {
public:
    explicit FfmpegLinkedAudioClipLoader(std::shared_ptr<const FfmpegAudioExportClient> client,
                                         QString temporaryRoot = {});

    // Fails with IoError "Linked audio file not found: <path>", StateError "Linked audio clip decode
    // was cancelled." or StateError "FFmpeg linked audio decode failed: <ffmpeg's output>".
    QCoro::Task<ExportAudioClip> loadClip(LinkedAudioFile file) override;

    // "-nostdin -hide_banner -y -i file:<source> -vn -acodec pcm_s16le -ar 44100 -ac 2 file:<wav>".
    static QStringList decodeArguments(const QString& sourcePath, const QString& wavPath);

private:
    std::shared_ptr<const FfmpegAudioExportClient> client_;
    QString temporaryRoot_;
};

}  // namespace orvanta
