/*
 * Runs ffmpeg as a child process inside a coroutine and turns the run into one result: success,
 * failure with the captured output, not found, or cancelled. execute finds the program and, when
 * statistics are configured, puts progress flags before the caller's arguments. Standard output
 * either feeds ProgressReader or is captured with a size cap; standard error is always captured. A
 * cancellation hook terminates the process and kills it after a grace period. The captured streams
 * are then joined for the log and for failure messages.
 */
#include "core/export/process_ffmpeg_audio_export_client.h"

#include "core/errors/orvanta_error.h"
#include "core/export/ffmpeg_helpers.h"
#include "core/logging/logger.h"

#include <QCoro/QCoroProcess>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace orvanta {

namespace {

// Which of the two loggers a run uses depends on reportStatistics.
const Logger& desktopLog() {
    static const Logger log(QStringLiteral("ProcessFfmpegAudioExportClient"));
    return log;
}

const Logger& statisticsLog() {
    static const Logger log(QStringLiteral("FfmpegAudioExportTranscoder"));
    return log;
}

// ffmpeg can print a lot on a long failing run; the start says what went wrong, the end
// where it stopped, so both are kept.
constexpr qsizetype kMaxCapturedBytes = 256 * 1024;

// The buffer may grow to twice the cap before it is trimmed, so trimming is rare. For example, at
// 600 KB it is cut to the first 256 KB, a "..." line and the last 256 KB. Later trims keep the
// same first 256 KB, while the tail keeps moving forward.
void appendCapped(QByteArray& target, const QByteArray& data) {
    target += data;
    if (target.size() > 2 * kMaxCapturedBytes)
        target = target.left(kMaxCapturedBytes) + "\n...\n" + target.right(kMaxCapturedBytes);
}

// Reads complete "key=value" lines of ffmpeg's -progress report.
class ProgressReader {
public:
    explicit ProgressReader(std::function<void(std::chrono::microseconds)> onStatistics)
        : onStatistics_(std::move(onStatistics)) {}

    // A chunk can end in the middle of a line. The unfinished tail waits in pending_ until a later
    // chunk brings its newline, so a value is never parsed from half a line.
    void feed(const QByteArray& data) {
        pending_ += data;
        qsizetype newline;
        while ((newline = pending_.indexOf('\n')) >= 0) {
            const QByteArray line = pending_.left(newline).trimmed();
            pending_.remove(0, newline + 1);
            if (!line.startsWith("out_time_us=")) continue;
            bool ok = false;
            // 12 is the length of "out_time_us=". For example, "out_time_us=1500000" reports 1.5
            // s; a non-numeric or negative value is dropped.
            const qlonglong micros = line.mid(12).toLongLong(&ok);
            if (ok && micros >= 0 && onStatistics_) onStatistics_(std::chrono::microseconds(micros));
        }
    }

private:
    std::function<void(std::chrono::microseconds)> onStatistics_;
    QByteArray pending_;
};

// Streams that are empty or only whitespace are left out, so no stray separator appears. Standard
// output comes first.
QString joinedOutput(const QByteArray& standardOutput, const QByteArray& standardError) {
    QStringList parts;
    for (const auto& bytes : {standardOutput, standardError}) {
        const QString text = QString::fromUtf8(bytes);
        if (!text.trimmed().isEmpty()) parts << text;
    }
    return parts.join(QLatin1Char('\n'));
}

}  // namespace

FfmpegTranscodeFailure ProcessFfmpegAudioExportClient::notFoundFailure() {
    return FfmpegTranscodeFailure{
        QStringLiteral("ffmpeg binary not found. Please install ffmpeg (e.g. \"brew install ffmpeg\" on macOS or add "
                       "ffmpeg to PATH on Windows)."),
        std::nullopt};
}

std::optional<QString> ProcessFfmpegAudioExportClient::resolveFfmpegPath() const {
    // With an empty searchPaths, findExecutable searches the system's PATH.
    const QString found = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"), config_.searchPaths);
    if (found.isEmpty()) return std::nullopt;
    return found;
}

QCoro::Task<FfmpegTranscodeResult> ProcessFfmpegAudioExportClient::execute(QStringList arguments,
                                                                           FfmpegRunOptions options) const {
    const Logger& log = config_.reportStatistics ? statisticsLog() : desktopLog();
    const auto program = resolveFfmpegPath();
    if (!program) {
        log.warning(QStringLiteral("ffmpeg not found on PATH or at known locations."));
        co_return notFoundFailure();
    }

    QStringList args;
    // "-progress pipe:1" sends key=value reports to standard output, which drainOutput then feeds
    // to ProgressReader instead of capturing it.
    if (config_.reportStatistics) args << QStringLiteral("-progress") << QStringLiteral("pipe:1") << QStringLiteral("-nostats");
    args << arguments;
    if (!config_.reportStatistics) log.info(QStringLiteral("Executing: ffmpeg ") + args.join(QLatin1Char(' ')));
    // A token that was cancelled before the start returns without launching anything.
    if (isCancelled(options.cancellation)) co_return FfmpegTranscodeCancelled{};

    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // ffmpeg reads end-of-file on standard input instead of waiting for input.
    process.setStandardInputFile(QProcess::nullDevice());
    QByteArray standardOutput;
    QByteArray standardError;
    ProgressReader progress(options.onStatistics);
    const bool readsProgress = config_.reportStatistics;
    // process is declared after the buffers these lambdas write to, so it is destroyed first. Its
    // connections cannot outlive the buffers.
    auto drainOutput = [&] {
        const QByteArray data = process.readAllStandardOutput();
        if (readsProgress)
            progress.feed(data);
        else
            appendCapped(standardOutput, data);
    };
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, drainOutput);
    QObject::connect(&process, &QProcess::readyReadStandardError, &process,
                     [&] { appendCapped(standardError, process.readAllStandardError()); });

    bool cancelled = false;
    const auto grace = config_.killGrace;
    // The timer has process as its context, so it is dropped along with process. If ffmpeg exits
    // within the grace period, the kill is skipped.
    auto stopProcess = [&process, grace] {
        if (process.state() == QProcess::NotRunning) return;
        process.terminate();
        QTimer::singleShot(grace, &process, [&process] {
            if (process.state() != QProcess::NotRunning) process.kill();
        });
    };
    Subscription cancelHook;
    if (options.cancellation) {
        // cancelled is set even while the process is still starting, so the check after start can
        // stop it.
        cancelHook = options.cancellation->onCancel([&] {
            cancelled = true;
            stopProcess();
        });
    }

    auto coProcess = qCoro(process);
    const bool started = co_await coProcess.start(*program, args);
    if (!started) {
        const QString reason = process.errorString();
        log.severe(QStringLiteral("Failed to run ffmpeg process."), IoError(reason));
        co_return FfmpegTranscodeFailure{QStringLiteral("Failed to execute ffmpeg: ") + reason, std::nullopt};
    }
    if (cancelled) stopProcess();  // the cancel came while the process was starting
    // -1 means no timeout. A cancel ends the wait by stopping the process.
    co_await coProcess.waitForFinished(-1);
    // Reads whatever arrived after the last readyRead signal, so the final progress line or the
    // end of the output is not lost.
    drainOutput();
    appendCapped(standardError, process.readAllStandardError());
    // Unsubscribes before any return, so a late cancel cannot reach these locals once the
    // coroutine ends.
    cancelHook.cancel();
    // A cancelled run reports Cancelled whatever its exit code, since terminate() makes ffmpeg
    // fail.
    if (cancelled) co_return FfmpegTranscodeCancelled{};

    const QString output = joinedOutput(standardOutput, standardError);
    const bool crashed = process.exitStatus() == QProcess::CrashExit;
    const int code = process.exitCode();
    if (config_.reportStatistics) {
        log.info(QStringLiteral("FFmpeg session complete: returnCode=%1, output=%2")
                     .arg(crashed ? QStringLiteral("crashed") : QString::number(code), output.left(500)));
    } else {
        log.info(QStringLiteral("ffmpeg exited with code %1. Output: %2")
                     .arg(crashed ? QStringLiteral("(crashed)") : QString::number(code), output.left(500)));
    }
    if (crashed) {
        const QString reason = QStringLiteral("ffmpeg terminated abnormally: ") + process.errorString();
        co_return FfmpegTranscodeFailure{
            output.isEmpty() ? reason : reason + QLatin1Char('\n') + ffmpegErrorsFirst(output), std::nullopt};
    }
    // Exit code 0 is not enough on its own: the text on standard error is checked for a reported
    // write error as well.
    if (code == 0 && !ffmpegReportsAWriteError(QString::fromUtf8(standardError))) co_return FfmpegTranscodeSuccess{};
    // The message is the joined output with errors first, or none when ffmpeg printed nothing.
    co_return FfmpegTranscodeFailure{output.isEmpty() ? std::nullopt : std::optional<QString>(ffmpegErrorsFirst(output)),
                                     std::nullopt};
}

}  // namespace orvanta
