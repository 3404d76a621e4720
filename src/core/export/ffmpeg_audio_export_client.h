#pragma once

#include "core/export/export_cancellation.h"
#include "core/export/ffmpeg_transcode_result.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

namespace orvanta {

struct FfmpegRunOptions {
    // How much of the input ffmpeg has processed so far; only clients that read ffmpeg's
    // progress report call it.
    std::function<void(std::chrono::microseconds)> onStatistics;
    // Cancelling stops ffmpeg; the run then ends with FfmpegTranscodeCancelled.
    std::shared_ptr<ExportCancellation> cancellation;
};

// Runs ffmpeg once. The arguments are an argument list (everything after the program
// name), never a command line to be split. ffmpeg's own failures come back as a result;
// only errors outside ffmpeg's run propagate.
class FfmpegAudioExportClient {
public:
    virtual ~FfmpegAudioExportClient() = default;
    virtual QCoro::Task<FfmpegTranscodeResult> execute(QStringList arguments, FfmpegRunOptions options = {}) const = 0;
};

}  // namespace orvanta
