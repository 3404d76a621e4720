/*
 * Builds the shared parts of ffmpeg command lines and turns ffmpeg's output into readable
 * messages. Every file argument carries a "file:" prefix, and ffmpegCommandLineText relies on that
 * prefix to decide which arguments to quote in log text. outputLines splits output on both CR and
 * LF, and isBannerLine sorts those lines, so ffmpegErrorsFirst can reorder them and
 * ffmpegReportsAWriteError can scan them.
 */
#include "core/export/ffmpeg_helpers.h"

#include "core/export/ffmpeg_transcode_result.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace orvanta {

namespace {
const QString kFilePrefix = QStringLiteral("file:");

// Progress lines end with a carriage return, so an error that follows one shares its line.
QStringList outputLines(const QString& output) {
    QStringList lines;
    // Splits on either character and drops empty and whitespace-only pieces. For example, "a\r\r
    // \nb" gives "a" and "b".
    for (const auto& line : output.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts))
        if (!line.trimmed().isEmpty()) lines << line;
    return lines;
}

bool isBannerLine(const QString& line) {
    // front() is only reached for non-empty lines, because outputLines drops empty ones. Indented
    // lines are stream details under a banner heading.
    if (line.front().isSpace()) return true;
    for (const char* start : {"Input #", "Output #", "Stream mapping:", "Press [q]", "size=", "video:",
                              "Guessed Channel Layout"})
        if (line.startsWith(QLatin1String(start))) return true;
    return false;
}
}  // namespace

QString ffmpegQuotedPath(const QString& path) {
    QString escaped = path;
    // Only double quotes are escaped; backslashes in the path stay as they are.
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString ffmpegFailureMessage(const FfmpegTranscodeFailure& failure, const QString& operation) {
    QStringList parts;
    // The output comes first and the stack trace second, and absent or blank parts are skipped.
    // For example, output " x " with no trace gives "<operation> failed: x".
    for (const auto& part : {failure.output, failure.failStackTrace}) {
        if (part && !part->trimmed().isEmpty()) parts << part->trimmed();
    }
    if (parts.isEmpty()) return operation + QStringLiteral(" failed.");
    return operation + QStringLiteral(" failed: ") + parts.join(QStringLiteral(" | "));
}

QString ffmpegErrorsFirst(const QString& output) {
    QStringList errors;
    QStringList banner;
    for (const auto& line : outputLines(output)) (isBannerLine(line) ? banner : errors) << line;
    // When one of the two groups is empty, the original text is returned untouched, line breaks
    // included.
    if (errors.isEmpty() || banner.isEmpty()) return output;
    // Example: "Input #0", "  Stream #0:0", "Error opening" becomes "Error opening\nInput #0\n
    // Stream #0:0".
    return (errors + banner).join(QLatin1Char('\n'));
}

bool ffmpegReportsAWriteError(const QString& output) {
    for (const auto& line : outputLines(output)) {
        const QString text = line.trimmed();
        // Lines are trimmed first, so an indented error line still counts.
        if (text.startsWith(QLatin1String("Error writing")) || text.startsWith(QLatin1String("Error closing file")))
            return true;
    }
    return false;
}

QString ffmpegFileArgument(const QString& path) {
    // QFileInfo resolves a relative path against the current directory.
    return kFilePrefix + QFileInfo(path).absoluteFilePath();
}

QString ffmpegCommandLineText(const QStringList& arguments) {
    QStringList shown;
    shown.reserve(arguments.size());
    for (const auto& argument : arguments)
        shown << (argument.startsWith(kFilePrefix) ? ffmpegQuotedPath(argument) : argument);
    return shown.join(QLatin1Char(' '));
}

QStringList ffmpegCommonArguments() {
    return {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner")};
}

}  // namespace orvanta
