/*
 * Turns a linked audio file into an ExportAudioClip. ffmpeg first decodes the file to 16-bit PCM
 * WAV at 44,100 Hz with 2 channels, in a temporary folder made for the call. That WAV is then read
 * on the export worker and decoded with WaveFileDecoder. The file is checked to be a regular file
 * before anything is created. ffmpeg runs with default run options, and a cancelled or failed
 * result becomes a StateError. A Cleanup object removes the folder on every exit.
 */
#include "core/export/ffmpeg_linked_audio_clip_loader.h"

#include "core/export/export_worker.h"
#include "core/export/ffmpeg_helpers.h"
#include "core/decoding/wave_file_decoder.h"
#include "core/errors/orvanta_error.h"
#include "core/files/regular_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orvanta {

FfmpegLinkedAudioClipLoader::FfmpegLinkedAudioClipLoader(std::shared_ptr<const FfmpegAudioExportClient> client,
                                                         QString temporaryRoot)
    : client_(std::move(client)), temporaryRoot_(std::move(temporaryRoot)) {}

QStringList FfmpegLinkedAudioClipLoader::decodeArguments(const QString& sourcePath, const QString& wavPath) {
    return ffmpegCommonArguments() + QStringList{QStringLiteral("-y"),
                                                 QStringLiteral("-i"),
                                                 ffmpegFileArgument(sourcePath),
                                                 QStringLiteral("-vn"),
                                                 QStringLiteral("-acodec"),
                                                 QStringLiteral("pcm_s16le"),
                                                 QStringLiteral("-ar"),
                                                 QString::number(44100),
                                                 QStringLiteral("-ac"),
                                                 QString::number(2),
                                                 ffmpegFileArgument(wavPath)};
}

QCoro::Task<ExportAudioClip> FfmpegLinkedAudioClipLoader::loadClip(LinkedAudioFile file) {
    // Checked first, so a missing file fails before a temporary folder exists.
    if (!isRegularFile(file.filePath))
        throw IoError(QStringLiteral("Linked audio file not found: %1").arg(file.filePath));
    // Uses the same rule as the transcoder: an empty root means the system's temporary folder.
    const QString root = temporaryRoot_.isEmpty() ? QDir::tempPath() : temporaryRoot_;
    QTemporaryDir folder(QDir(root).filePath(QStringLiteral("orvanta_linked_audio_XXXXXX")));
    if (!folder.isValid())
        throw IoError(QStringLiteral("Failed to create a temporary folder in %1: %2").arg(root, folder.errorString()));
    // The destructor runs on a throw and after co_return. By then the decoded clip is already in
    // memory, so the WAV is no longer needed.
    struct Cleanup {
        QTemporaryDir& folder;
        ~Cleanup() { folder.remove(); }
    } cleanup{folder};
    const QString wavPath = folder.filePath(QStringLiteral("linked_audio.wav"));

    // Made in a statement of its own, then awaited (gcc 12 and co_await temporaries).
    auto decoding = client_->execute(decodeArguments(file.filePath, wavPath), {});
    const FfmpegTranscodeResult result = co_await std::move(decoding);
    // A cancelled result is mapped before a failure, as in the MP3 export.
    if (std::holds_alternative<FfmpegTranscodeCancelled>(result))
        throw StateError(QStringLiteral("Linked audio clip decode was cancelled."));
    if (const auto* failure = std::get_if<FfmpegTranscodeFailure>(&result))
        throw StateError(ffmpegFailureMessage(*failure, QStringLiteral("FFmpeg linked audio decode")));

    // The whole WAV is read into memory; a file that cannot be opened gives an IoError with Qt's
    // error string.
    auto reading = runOnExportWorker([wavPath] {
        QFile wav(wavPath);
        if (!wav.open(QIODevice::ReadOnly))
            throw IoError(QStringLiteral("Cannot read %1: %2").arg(wavPath, wav.errorString()));
        return WaveFileDecoder().decode(wav.readAll());
    });
    // The folder stays until this await finishes, because Cleanup lives in this frame.
    co_return co_await std::move(reading);
}

}  // namespace orvanta
