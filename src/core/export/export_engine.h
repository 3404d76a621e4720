#pragma once

#include "core/export/export_project_source_resolver.h"
#include "core/export/export_records.h"
#include "core/export/ffmpeg_audio_export_transcoder.h"
#include "core/export/i_export_engine.h"
#include "core/export/offline_pcm_audio_renderer.h"

#include <memory>

namespace orvanta {

// Resolves a source into projects, renders each on a worker thread and has it written as WAV
// and encoded to MP3, one project after the other. Progress: 0.15 after resolving; then each of
// n projects gets 0.85 / n, 6/17 of it for rendering and 11/17 for encoding; the last value is
// exactly 1.0. Holds no state between runs.
class ExportEngine final : public IExportEngine {
public:
    static const QString kNoProjectsMessage;

    ExportEngine(std::shared_ptr<const ExportProjectSourceResolver> resolver,
                 std::shared_ptr<const OfflinePcmAudioRenderer> renderer,
                 std::shared_ptr<const FfmpegAudioExportTranscoder> transcoder);

    ExportRun exportToMp3(ExportSource source, ExportContentOptions options, ExportMp3Layout layout,
                          QString outputPath, std::function<void(const QStringList&)> onWarnings) override;

    // The file of project index (0-based) of count: outputPath itself for one file or the
    // single-file layout, else "<base>_part<NN><extension>" with NN at least two digits wide.
    // The extension is split off the last path component only; without one it is ".mp3".
    static QString partFilePath(const QString& outputPath, int index, int count, ExportMp3Layout layout);

private:
    std::shared_ptr<const ExportProjectSourceResolver> resolver_;
    std::shared_ptr<const OfflinePcmAudioRenderer> renderer_;
    std::shared_ptr<const FfmpegAudioExportTranscoder> transcoder_;
};

}  // namespace orvanta
