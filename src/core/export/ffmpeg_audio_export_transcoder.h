#pragma once

#include "core/async/stream.h"
#include "core/export/export_cancellation.h"
#include "core/export/export_records.h"
#include "core/export/ffmpeg_audio_export_client.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace orvanta {

// Writes a rendered buffer as "input.wav" into a private temporary folder whose name begins
// "orvanta_export_", has ffmpeg encode it to MP3 at 192 kbit/s, checks the output and reports
// progress. The temporary folder is removed whatever the outcome; the MP3 of a failed or
// cancelled run is removed too.
class FfmpegAudioExportTranscoder {
public:
    static constexpr int kBitRate = 192000;

    // temporaryRoot: where the working folders are made; empty means the system's temporary folder.
    explicit FfmpegAudioExportTranscoder(std::shared_ptr<const FfmpegAudioExportClient> client,
                                         QString temporaryRoot = {});

    // One run per listener: fractions below 1 from ffmpeg's statistics, exactly 1.0 once the MP3
    // exists and is not empty, or one error. Dropping the subscription cancels the run.
    Stream<double> transcodeToMp3(RenderedAudioBuffer buffer, QString outputPath) const;

    // The run itself: onProgress gets the same fractions; a failure is thrown.
    QCoro::Task<void> run(RenderedAudioBuffer buffer, QString outputPath, std::function<void(double)> onProgress,
                          std::shared_ptr<ExportCancellation> cancellation = {}) const;

    // "-nostdin -hide_banner -y -i file:<wav> -vn -codec:a libmp3lame -b:a 192000 file:<mp3>".
    static QStringList mp3Arguments(const QString& wavPath, const QString& mp3Path);

    QString temporaryRoot() const;

private:
    std::shared_ptr<const FfmpegAudioExportClient> client_;
    QString temporaryRoot_;
};

}  // namespace orvanta
