#include "core/export/ffmpeg_helpers.h"

#include "core/export/ffmpeg_transcode_result.h"

#include <QFileInfo>

namespace orvanta {

namespace {
const QString kFilePrefix = QStringLiteral("file:");
}

QString ffmpegQuotedPath(const QString& path) {
    QString escaped = path;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString ffmpegFailureMessage(const FfmpegTranscodeFailure& failure, const QString& operation) {
    QStringList parts;
    for (const auto& part : {failure.output, failure.failStackTrace}) {
        if (part && !part->trimmed().isEmpty()) parts << part->trimmed();
    }
    if (parts.isEmpty()) return operation + QStringLiteral(" failed.");
    return operation + QStringLiteral(" failed: ") + parts.join(QStringLiteral(" | "));
}

QString ffmpegFileArgument(const QString& path) {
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
