#pragma once

#include "core/async/cancellation_token.h"
#include "core/domain/export_audio_clip.h"

#include <QByteArray>
#include <QString>

#include <chrono>

namespace orvanta {

// The one decoder of users' audio files and bundled samples. libsndfile reads WAV, AIFF,
// FLAC, Ogg and MP3 (recognised by their content, never by the name: stored copies may
// have no extension); anything it cannot read (AAC, M4A, MP4) is decoded by the ffmpeg
// program into a temporary WAV file. The result is 32-bit float at 44,100 Hz (resampled
// with libsoxr when needed), mono kept mono, two or more channels given as stereo.
//
// Blocking and CPU-heavy: callers run it off the UI loop. Stateless and safe to share
// between threads. Every failure throws (IoError for a file that cannot be read, FormatError
// for content that cannot be decoded) with a message naming the file.
class AudioFileDecoder {
public:
    static constexpr int kSampleRate = 44100;
    // Decoding stops with an error beyond this length, so a tiny crafted file cannot
    // make us allocate without bound.
    static constexpr std::chrono::seconds kMaxDuration{2 * 60 * 60};

    // ffmpegProgram: the program run for formats libsndfile cannot read, looked up on the
    // search path when it is not an absolute path; empty disables that fallback.
    explicit AudioFileDecoder(QString ffmpegProgram = QStringLiteral("ffmpeg"));

    // A cancelled token stops the read, the resampling or ffmpeg within a block's work
    // (milliseconds) with CancelledError.
    ExportAudioClip decodeFile(const QString& path, const CancellationToken& cancellation = {}) const;
    ExportAudioClip decodeBytes(const QByteArray& bytes, const QString& nameForErrors) const;

private:
    QString ffmpegProgram_;
};

}  // namespace orvanta
