#pragma once

#include "core/export/ffmpeg_audio_export_client.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace orvanta {

// Runs the ffmpeg program found on the search path as a child process, by its absolute
// path, with the parent's environment and standard input closed.
class ProcessFfmpegAudioExportClient : public FfmpegAudioExportClient {
public:
    struct Config {
        // Adds "-progress pipe:1 -nostats" and reports out_time_us through onStatistics.
        bool reportStatistics = false;
        // Folders searched for "ffmpeg"; empty means the system's search path.
        QStringList searchPaths;
        // How long a cancelled ffmpeg gets after terminate() before it is killed.
        std::chrono::milliseconds killGrace{2000};
    };

    ProcessFfmpegAudioExportClient() : ProcessFfmpegAudioExportClient(Config{}) {}
    explicit ProcessFfmpegAudioExportClient(Config config) : config_(std::move(config)) {}

    QCoro::Task<FfmpegTranscodeResult> execute(QStringList arguments, FfmpegRunOptions options = {}) const override;
    const Config& config() const { return config_; }

    // The absolute path of ffmpeg, or none when it is not found.
    std::optional<QString> resolveFfmpegPath() const;

    // The result when ffmpeg cannot be found.
    static FfmpegTranscodeFailure notFoundFailure();

private:
    Config config_;
};

// The factory's default client: the same child-process runner with progress statistics,
// so a run reports how far the encoder has got.
class EmbeddedFfmpegAudioExportClient : public ProcessFfmpegAudioExportClient {
public:
    EmbeddedFfmpegAudioExportClient() : ProcessFfmpegAudioExportClient(Config{.reportStatistics = true}) {}
    explicit EmbeddedFfmpegAudioExportClient(Config config)
        : ProcessFfmpegAudioExportClient([&] {
              config.reportStatistics = true;
              return config;
          }()) {}
};

}  // namespace orvanta
