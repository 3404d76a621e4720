#pragma once

#include <QString>

#include <optional>
#include <variant>

namespace orvanta {

// The outcome of one ffmpeg run: a result, never an error, for ffmpeg's own failures.
struct FfmpegTranscodeSuccess {
    friend bool operator==(const FfmpegTranscodeSuccess&, const FfmpegTranscodeSuccess&) = default;
};

struct FfmpegTranscodeCancelled {
    friend bool operator==(const FfmpegTranscodeCancelled&, const FfmpegTranscodeCancelled&) = default;
};

struct FfmpegTranscodeFailure {
    // What ffmpeg printed, or a message of the client's own.
    std::optional<QString> output;
    // A stack trace reported for the failure by an in-process library.
    std::optional<QString> failStackTrace;
    friend bool operator==(const FfmpegTranscodeFailure&, const FfmpegTranscodeFailure&) = default;
};

using FfmpegTranscodeResult = std::variant<FfmpegTranscodeSuccess, FfmpegTranscodeCancelled, FfmpegTranscodeFailure>;

}  // namespace orvanta
