/*
 * Converts one file to a float WAV by running ffmpeg as a child process and waiting for it in
 * short slices. resolvedProgram() looks the program up on every call. convertToWav() builds the
 * argument list and starts the child with no input. It then polls for cancellation and for the
 * timeout, and turns a failed exit into a FormatError that carries ffmpeg's merged output.
 */
#include "core/decoding/ffmpeg_audio_file_converter.h"

#include "core/errors/orvanta_error.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace orvanta {
namespace {

// A relative path is first made absolute against the working directory, so "-a.m4a" in /tmp
// becomes "file:/tmp/-a.m4a".
QString ffmpegUrl(const QString& path) { return QStringLiteral("file:") + QFileInfo(path).absoluteFilePath(); }

}  // namespace

FfmpegAudioFileConverter::FfmpegAudioFileConverter(QString program) : program_(std::move(program)) {}

QString FfmpegAudioFileConverter::resolvedProgram() const {
    if (program_.isEmpty()) return {};
    // An absolute path is used only when it is executable; an empty result means the program is
    // not available.
    if (QFileInfo(program_).isAbsolute()) return QFileInfo(program_).isExecutable() ? program_ : QString();
    return QStandardPaths::findExecutable(program_);
}

bool FfmpegAudioFileConverter::isAvailable() const { return !resolvedProgram().isEmpty(); }

void FfmpegAudioFileConverter::convertToWav(const QString& inputPath, const QString& outputWavPath,
                                            const QString& nameForErrors, const CancellationToken& cancellation) const {
    const QString program = resolvedProgram();
    if (program.isEmpty())
        throw FormatError(QStringLiteral("Could not decode audio file \"%1\": ffmpeg is not available.").arg(nameForErrors));

    // Only the first audio stream is written, as 32-bit float. -rf64 auto switches to an RF64
    // header when the WAV would outgrow the 4 GB RIFF limit, and -y lets ffmpeg overwrite an
    // existing output file.
    const QStringList arguments{QStringLiteral("-nostdin"),  QStringLiteral("-hide_banner"),
                                QStringLiteral("-loglevel"), QStringLiteral("error"),
                                QStringLiteral("-y"),        QStringLiteral("-i"),
                                ffmpegUrl(inputPath),        QStringLiteral("-map"),
                                QStringLiteral("0:a:0"),     QStringLiteral("-vn"),
                                QStringLiteral("-c:a"),      QStringLiteral("pcm_f32le"),
                                QStringLiteral("-rf64"),     QStringLiteral("auto"),
                                QStringLiteral("-f"),        QStringLiteral("wav"),
                                ffmpegUrl(outputWavPath)};
    QProcess process;
    // Merged channels let readAll() below collect ffmpeg's error messages whichever stream it
    // writes them to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted())
        throw FormatError(QStringLiteral("Could not decode audio file \"%1\": ffmpeg could not be started.")
                              .arg(nameForErrors));
    // Waits in short slices, so a cancel is seen quickly; the child never outlives this call.
    QElapsedTimer running;
    running.start();
    while (!process.waitForFinished(static_cast<int>(kCancelPoll.count()))) {
        const bool cancelled = cancellation.isCancelled();
        // Keeps waiting unless the token is cancelled or kTimeout, 300,000 ms, has passed.
        if (!cancelled && running.elapsed() < std::chrono::milliseconds(kTimeout).count()) continue;
        process.kill();
        process.waitForFinished();
        if (cancelled) throw CancelledError();
        throw FormatError(QStringLiteral("Could not decode audio file \"%1\": ffmpeg timed out.").arg(nameForErrors));
    }
    // A cancel that arrives during the final slice still wins over a successful exit.
    cancellation.throwIfCancelled();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
        throw FormatError(QStringLiteral("Could not decode audio file \"%1\": ffmpeg failed (exit code %2)%3")
                              .arg(nameForErrors)
                              .arg(process.exitCode())
                              .arg(output.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + output.left(500)));
    }
}

}  // namespace orvanta
