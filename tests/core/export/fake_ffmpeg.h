#pragma once

#include "core/export/ffmpeg_audio_export_client.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <vector>

namespace orvanta::testing {

// An ffmpeg stand-in that runs in-process: records the arguments, writes the output file it is
// told to, reports scripted statistics and returns a scripted result.
class FakeFfmpegClient : public FfmpegAudioExportClient {
public:
    struct Script {
        std::vector<std::chrono::microseconds> statistics;
        FfmpegTranscodeResult result = FfmpegTranscodeSuccess{};
        QByteArray outputBytes = "ID3-fake-mp3";  // written to the output unless writeOutput is false
        bool writeOutput = true;
    };

    FakeFfmpegClient();
    explicit FakeFfmpegClient(Script script) : script_(std::move(script)) {}

    QCoro::Task<FfmpegTranscodeResult> execute(QStringList arguments, FfmpegRunOptions options) const override;

    mutable std::vector<QStringList> calls;
    // Progress values seen by the transcoder's listener at the time each statistic was sent.
    std::function<void()> afterStatistic;

private:
    Script script_;
};

// The output path of an argument list ("file:" prefix removed from the last argument).
QString outputPathOf(const QStringList& arguments);

// Writes an executable shell script named "ffmpeg" into folder.
void writeFakeFfmpegScript(const QString& folder, const QString& body);

// Names in folder that begin with prefix.
QStringList entriesWithPrefix(const QString& folder, const QString& prefix);

}  // namespace orvanta::testing
