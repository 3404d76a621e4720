#pragma once

#include "core/async/cancellation_token.h"

#include <QString>

#include <chrono>

namespace orvanta {

// Runs the ffmpeg program to turn a file that libsndfile cannot read (AAC, M4A, MP4) into a
// 32-bit float WAV file. Arguments go to the process as a list, and input paths are given as
// "file:" + absolute path, so no file name is ever read as an option or a protocol.
class FfmpegAudioFileConverter {
public:
    static constexpr std::chrono::seconds kTimeout{300};

    // program: absolute path or a name looked up on the search path.
    explicit FfmpegAudioFileConverter(QString program);

    // Whether the program can be found.
    bool isAvailable() const;

    // Blocking. Writes outputWavPath; throws FormatError naming nameForErrors when ffmpeg
    // fails, cannot start or runs past the timeout. A cancelled token kills ffmpeg within
    // kCancelPoll and throws CancelledError once it is gone.
    void convertToWav(const QString& inputPath, const QString& outputWavPath, const QString& nameForErrors,
                      const CancellationToken& cancellation = {}) const;

    static constexpr std::chrono::milliseconds kCancelPoll{20};

private:
    QString resolvedProgram() const;

    QString program_;
};

}  // namespace orvanta
