/*
 * Encodes a rendered sample buffer to MP3 in two steps: it writes the samples as a WAV file into a
 * temporary folder made for the run, on the export worker, and then has the ffmpeg client encode
 * that file and checks the result. transcodeToMp3 wraps run in a Stream. Each listener starts its
 * own detached coroutine, which adds progress fractions to a StreamController, passes any
 * exception on as the stream's error, and then closes the stream. One ExportCancellation is
 * checked before the WAV write, after it and after ffmpeg ends, and it is also handed to the WAV
 * writer and to the ffmpeg run. A local Cleanup object deletes the folder on every exit, and
 * deletes the MP3 on any exit before the run's last step.
 */
#include "core/export/ffmpeg_audio_export_transcoder.h"

#include "core/async/async_guard.h"
#include "core/export/export_wave_file_writer.h"
#include "core/export/export_worker.h"
#include "core/export/ffmpeg_helpers.h"
#include "core/errors/orvanta_error.h"
#include "core/files/regular_file.h"
#include "core/logging/logger.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace orvanta {

namespace {

// A function-local static, so the logger is built on first use rather than during static
// initialisation.
const Logger& log() {
    static const Logger logger(QStringLiteral("FfmpegAudioExportTranscoder"));
    return logger;
}

const QString kCancelledMessage = QStringLiteral("MP3 export was cancelled.");

// Throws the same StateError text that a cancelled ffmpeg run produces, so a cancellation at any
// stage reaches the caller with one message.
void throwIfCancelled(const std::shared_ptr<ExportCancellation>& cancellation) {
    if (isCancelled(cancellation)) throw StateError(kCancelledMessage);
}

// All parameters are taken by value, so the coroutine frame owns its own copies and does not
// depend on the subscribing lambda or its caller staying alive.
QCoro::Task<void> runIntoController(FfmpegAudioExportTranscoder transcoder, RenderedAudioBuffer buffer,
                                    QString outputPath, std::shared_ptr<StreamController<double>> controller,
                                    std::shared_ptr<ExportCancellation> cancellation) {
    try {
        std::function<void(double)> onProgress = [controller](double p) { controller->add(p); };
        // Tasks are made in their own statement and then awaited: gcc 12 destroys the temporaries
        // of a co_await expression twice.
        auto task = transcoder.run(std::move(buffer), std::move(outputPath), std::move(onProgress), cancellation);
        co_await std::move(task);
    } catch (...) {
        // Every exception, a cancellation StateError included, becomes the stream's one error
        // instead of escaping the detached task.
        controller->addError(std::current_exception());
    }
    // Reached after success and after an error alike, so the listener always sees the stream end.
    controller->close();
}

}  // namespace

FfmpegAudioExportTranscoder::FfmpegAudioExportTranscoder(std::shared_ptr<const FfmpegAudioExportClient> client,
                                                         QString temporaryRoot)
    : client_(std::move(client)), temporaryRoot_(std::move(temporaryRoot)) {}

QString FfmpegAudioExportTranscoder::temporaryRoot() const {
    return temporaryRoot_.isEmpty() ? QDir::tempPath() : temporaryRoot_;
}

QStringList FfmpegAudioExportTranscoder::mp3Arguments(const QString& wavPath, const QString& mp3Path) {
    return ffmpegCommonArguments() + QStringList{QStringLiteral("-y"),
                                                 QStringLiteral("-i"),
                                                 ffmpegFileArgument(wavPath),
                                                 QStringLiteral("-vn"),
                                                 QStringLiteral("-codec:a"),
                                                 QStringLiteral("libmp3lame"),
                                                 QStringLiteral("-b:a"),
                                                 QString::number(kBitRate),
                                                 ffmpegFileArgument(mp3Path)};
}

Stream<double> FfmpegAudioExportTranscoder::transcodeToMp3(RenderedAudioBuffer buffer, QString outputPath) const {
    // The stream captures a copy of the transcoder; client_ is a shared_ptr, so the copy uses the
    // same client.
    FfmpegAudioExportTranscoder self = *this;
    // Runs once for each listen: every listener gets its own controller, cancellation and run.
    return Stream<double>([self, buffer, outputPath](StreamListener<double> listener) -> Subscription {
        auto controller = std::make_shared<StreamController<double>>();
        auto cancellation = ExportCancellation::create();
        // The listener is subscribed before the run is spawned, so the run's first progress values
        // already have a subscriber.
        auto inner = std::make_shared<Subscription>(controller->stream().subscribe(std::move(listener)));
        spawnGuarded(runIntoController(self, buffer, outputPath, controller, cancellation));
        // Dropping the subscription detaches the listener and sets the cancellation, which the run
        // sees at its next check or through ffmpeg's run options.
        return Subscription([inner, cancellation] {
            inner->cancel();
            cancellation->cancel();
        });
    });
}

QCoro::Task<void> FfmpegAudioExportTranscoder::run(RenderedAudioBuffer buffer, QString outputPath,
                                                   std::function<void(double)> onProgress,
                                                   std::shared_ptr<ExportCancellation> cancellation) const {
    // A run cancelled before it starts creates no folder.
    throwIfCancelled(cancellation);
    const QString root = temporaryRoot();
    // Qt replaces the trailing XXXXXX with random characters, so concurrent runs never share a
    // folder.
    QTemporaryDir folder(QDir(root).filePath(QStringLiteral("orvanta_export_XXXXXX")));
    if (!folder.isValid())
        throw IoError(QStringLiteral("Failed to create a temporary folder in %1: %2").arg(root, folder.errorString()));
    const QString wavPath = QDir::toNativeSeparators(folder.filePath(QStringLiteral("input.wav")));
    // Made absolute, so a relative outputPath is resolved against the current directory once, both
    // for mkpath and for the ffmpeg argument.
    const QString mp3Path = QFileInfo(outputPath).absoluteFilePath();
    // Whatever way the run ends, its folder goes; the MP3 goes too unless the run succeeded.
    struct Cleanup {
        QTemporaryDir& folder;
        QString mp3Path;
        bool removeMp3 = false;
        // Runs on return, on throw and when a suspended frame is destroyed. The MP3 is deleted
        // only when removeMp3 is set and the path is a regular file.
        ~Cleanup() {
            if (removeMp3 && isRegularFile(mp3Path)) QFile::remove(mp3Path);
            folder.remove();
        }
    } cleanup{folder, mp3Path};

    const QString parent = QFileInfo(mp3Path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(parent)) throw IoError(QStringLiteral("Failed to create folder %1").arg(parent));

    // The worker lambda gets its own copies of the samples handle, the path and the cancellation
    // instead of a reference into this frame.
    const auto samples = buffer.samples;
    auto writeWave = runOnExportWorker([samples, wavPath, cancellation] {
        return ExportWaveFileWriter::write(wavPath, 2, std::span<const float>(*samples), cancellation);
    });
    // The byte count from the writer is used only in the log line.
    const std::uint64_t bytes = co_await std::move(writeWave);
    const auto durationMs = std::chrono::duration_cast<std::chrono::milliseconds>(buffer.duration).count();
    log().info(QStringLiteral("WAV written: %1 (%2 bytes, duration=%3ms, samples=%4)")
                   .arg(wavPath)
                   .arg(bytes)
                   .arg(durationMs)
                   .arg(buffer.sampleCount()));
    // Catches a cancel that arrived during the WAV write, before ffmpeg starts.
    throwIfCancelled(cancellation);

    const QStringList arguments = mp3Arguments(wavPath, mp3Path);
    log().info(QStringLiteral("FFmpeg command: ") + ffmpegCommandLineText(arguments));

    const auto total = buffer.duration;
    // A shared_ptr because std::function may copy the lambda, and the last value sent must persist
    // across every call and copy.
    auto lastSent = std::make_shared<double>(0.0);
    FfmpegRunOptions options;
    options.cancellation = cancellation;
    // Example: with total 10 s, processed 2.5 s sends 0.25, and a later 2.0 s (0.2) is dropped. A
    // processed time of 10 s or more clamps to 1.0 and is never sent here. A zero or negative
    // total sends nothing and never divides.
    options.onStatistics = [total, lastSent, onProgress](std::chrono::microseconds processed) {
        if (total.count() <= 0) return;
        const double fraction =
            std::clamp(static_cast<double>(processed.count()) / static_cast<double>(total.count()), 0.0, 1.0);
        if (fraction > *lastSent && fraction < 1.0) {
            *lastSent = fraction;
            if (onProgress) onProgress(fraction);
        }
    };
    // From here to the end, any failure or cancellation deletes whatever is at mp3Path. That
    // includes a file that already existed there before the run.
    cleanup.removeMp3 = true;  // ffmpeg -y truncates the output as soon as it starts
    auto execution = client_->execute(arguments, std::move(options));
    const FfmpegTranscodeResult result = co_await std::move(execution);

    // A cancellation is checked before a failure and reported with the common cancellation
    // message.
    if (std::holds_alternative<FfmpegTranscodeCancelled>(result)) throw StateError(kCancelledMessage);
    if (const auto* failure = std::get_if<FfmpegTranscodeFailure>(&result))
        throw StateError(ffmpegFailureMessage(*failure, QStringLiteral("FFmpeg MP3 export")));

    // ffmpeg's success result alone is not trusted: the file must exist and be non-empty.
    const QFileInfo output(mp3Path);
    const bool exists = output.exists();
    const qint64 size = exists ? output.size() : 0;
    log().info(QStringLiteral("FFmpeg success: output exists=%1, size=%2 bytes")
                   .arg(exists ? QStringLiteral("true") : QStringLiteral("false"))
                   .arg(size));
    // For example, a zero-byte output yields "FFmpeg reported success but output file is empty at
    // <outputPath>".
    if (!exists || size == 0)
        throw StateError(QStringLiteral("FFmpeg reported success but output file is %1 at %2")
                             .arg(exists ? QStringLiteral("empty") : QStringLiteral("missing"), outputPath));
    // A cancel that arrives after ffmpeg finished still counts: the caller no longer wants the file.
    throwIfCancelled(cancellation);
    // Cleared only after the last cancellation check, so from here the MP3 is kept.
    cleanup.removeMp3 = false;
    // The folder is removed before 1.0 is reported, so the final progress follows the cleanup.
    folder.remove();
    // 1.0 is sent only here, after the checks, because the statistics callback never forwards a
    // fraction of 1.0.
    if (onProgress) onProgress(1.0);
}

}  // namespace orvanta
