#pragma once

#include <QString>
#include <QStringList>

namespace orvanta {

struct FfmpegTranscodeFailure;

// A path in double quotes, inner double quotes escaped with a backslash. Used only for
// the text of log lines: ffmpeg itself always gets an argument list.
QString ffmpegQuotedPath(const QString& path);

// "<operation> failed: <output> | <stack trace>" from the non-blank parts, or
// "<operation> failed." when there are none.
QString ffmpegFailureMessage(const FfmpegTranscodeFailure& failure, const QString& operation);

// ffmpeg prints its stream banner (inputs, mapping, outputs, progress) first and why it failed
// last: the same lines with every line outside the banner first, so a message starts with the
// reason. Output without both kinds of line is returned as it is.
QString ffmpegErrorsFirst(const QString& output);

// Whether ffmpeg said it could not write or close its output; ffmpeg 5 still exits with 0 then
// (a full disk while it writes the trailer), which is no success.
bool ffmpegReportsAWriteError(const QString& output);

// The argument that names a local file: "file:" and the absolute path, so that no path
// is ever read as an option, a protocol or a stream specifier.
QString ffmpegFileArgument(const QString& path);

// The arguments as one line for logging, file arguments quoted.
QString ffmpegCommandLineText(const QStringList& arguments);

// Options that come before every command: no reading of standard input, no banner.
QStringList ffmpegCommonArguments();

}  // namespace orvanta
