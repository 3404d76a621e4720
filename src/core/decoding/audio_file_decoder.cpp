#include "core/decoding/audio_file_decoder.h"

#include "core/decoding/ffmpeg_audio_file_converter.h"
#include "core/decoding/sndfile_reader.h"
#include "core/errors/orvanta_error.h"
#include "core/files/regular_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orvanta {
namespace {

constexpr long long kMaxSeconds = AudioFileDecoder::kMaxDuration.count();

ExportAudioClip toClip(PcmAudio audio, const CancellationToken& cancellation = {}) {
    audio = resampleTo(foldToStereo(std::move(audio)), AudioFileDecoder::kSampleRate, cancellation);
    const int channels = audio.channelCount;
    return ExportAudioClip(std::move(audio.samples), AudioFileDecoder::kSampleRate, channels);
}

SndfileReader::Result readFile(const QString& path, const QString& nameForErrors,
                               const CancellationToken& cancellation = {}) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("Could not read audio file \"%1\": %2").arg(nameForErrors, file.errorString()));
    return SndfileReader::read(file, nameForErrors, kMaxSeconds, cancellation);
}

QTemporaryDir makeWorkFolder(const QString& nameForErrors) {
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("orvanta_linked_audio_XXXXXX")));
    if (!folder.isValid())
        throw IoError(QStringLiteral("Could not decode audio file \"%1\": no temporary folder: %2")
                          .arg(nameForErrors, folder.errorString()));
    return folder;
}

// ffmpeg decodes into a WAV file in a temporary folder (removed on every path), which
// libsndfile then reads like any other file.
ExportAudioClip decodeWithFfmpeg(const FfmpegAudioFileConverter& ffmpeg, const QString& inputPath,
                                 const QString& nameForErrors, const CancellationToken& cancellation = {}) {
    const QTemporaryDir folder = makeWorkFolder(nameForErrors);
    const QString wavPath = folder.filePath(QStringLiteral("decoded.wav"));
    ffmpeg.convertToWav(inputPath, wavPath, nameForErrors, cancellation);
    SndfileReader::Result result = readFile(wavPath, nameForErrors, cancellation);
    if (!result.audio)
        throw FormatError(QStringLiteral("Could not decode audio file \"%1\": %2").arg(nameForErrors, result.error));
    return toClip(std::move(*result.audio), cancellation);
}

[[noreturn]] void throwUnsupported(const QString& nameForErrors, const QString& reason) {
    throw FormatError(QStringLiteral("Could not decode audio file \"%1\": %2").arg(nameForErrors, reason));
}

}  // namespace

AudioFileDecoder::AudioFileDecoder(QString ffmpegProgram) : ffmpegProgram_(std::move(ffmpegProgram)) {}

ExportAudioClip AudioFileDecoder::decodeFile(const QString& path, const CancellationToken& cancellation) const {
    cancellation.throwIfCancelled();
    if (!isRegularFile(path)) throw IoError(QStringLiteral("Audio file not found: %1").arg(path));
    SndfileReader::Result result = readFile(path, path, cancellation);
    if (result.audio) return toClip(std::move(*result.audio), cancellation);
    const FfmpegAudioFileConverter ffmpeg(ffmpegProgram_);
    if (!ffmpeg.isAvailable()) throwUnsupported(path, result.error);
    return decodeWithFfmpeg(ffmpeg, path, path, cancellation);
}

ExportAudioClip AudioFileDecoder::decodeBytes(const QByteArray& bytes, const QString& nameForErrors) const {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    SndfileReader::Result result = SndfileReader::read(buffer, nameForErrors, kMaxSeconds);
    if (result.audio) return toClip(std::move(*result.audio));
    const FfmpegAudioFileConverter ffmpeg(ffmpegProgram_);
    if (!ffmpeg.isAvailable() || bytes.isEmpty()) throwUnsupported(nameForErrors, result.error);

    const QTemporaryDir folder = makeWorkFolder(nameForErrors);
    const QString inputPath = folder.filePath(QStringLiteral("input"));
    QFile input(inputPath);
    if (!input.open(QIODevice::WriteOnly) || input.write(bytes) != bytes.size() || !input.flush())
        throw IoError(QStringLiteral("Could not decode audio file \"%1\": %2").arg(nameForErrors, input.errorString()));
    input.close();
    return decodeWithFfmpeg(ffmpeg, inputPath, nameForErrors);
}

}  // namespace orvanta
