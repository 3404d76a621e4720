/*
 * Test helpers for export: an in-process ffmpeg client that records each argument list, writes
 * scripted bytes to the path in the last argument, feeds scripted statistics to the caller's
 * listener and returns a scripted result. Alongside it are a writer for an executable shell script
 * named ffmpeg and a folder listing by name prefix.
 */
#include "fake_ffmpeg.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace orvanta::testing {

FakeFfmpegClient::FakeFfmpegClient() : script_(Script{}) {}

QString outputPathOf(const QStringList& arguments) {
    QString last = arguments.isEmpty() ? QString() : arguments.last();
    // "file:" is five characters, so mid(5) leaves the bare path: "file:/o/x.mp3" gives
    // "/o/x.mp3". An empty list gives an empty path.
    if (last.startsWith(QStringLiteral("file:"))) last = last.mid(5);
    return last;
}

QCoro::Task<FfmpegTranscodeResult> FakeFfmpegClient::execute(QStringList arguments, FfmpegRunOptions options) const {
    calls.push_back(arguments);
    if (script_.writeOutput) {
        QFile out(outputPathOf(arguments));
        // A failed open is ignored, so the caller then finds no output file.
        if (out.open(QIODevice::WriteOnly)) out.write(script_.outputBytes);
    }
    for (auto processed : script_.statistics) {
        if (options.onStatistics) options.onStatistics(processed);
        // Runs after each listener call, so a test can inspect state between two statistics.
        if (afterStatistic) afterStatistic();
    }
    co_return FfmpegTranscodeResult(script_.result);  // a copy: co_return of a member would move from it
}

void writeFakeFfmpegScript(const QString& folder, const QString& body) {
    const QString path = QDir(folder).filePath(QStringLiteral("ffmpeg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write fake ffmpeg");
    file.write("#!/bin/bash\n");
    file.write(body.toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList entriesWithPrefix(const QString& folder, const QString& prefix) {
    return QDir(folder).entryList({prefix + QLatin1Char('*')}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

}  // namespace orvanta::testing
