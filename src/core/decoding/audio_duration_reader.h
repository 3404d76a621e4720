#pragma once

#include <QCoro/QCoroTask>
#include <QIODevice>
#include <QString>

#include <chrono>
#include <optional>

namespace orvanta {

// The playing time of a WAV, MP3 (constant bit rate, from the first frame), Ogg Vorbis or FLAC
// file from a few header bytes, without decoding. The reader is chosen by the path's ending
// (any case); every other ending, a missing or non-regular file, a short or malformed header
// and any arithmetic overflow give absent. Never throws. Stateless.
class AudioDurationReader {
public:
    using Duration = std::optional<std::chrono::milliseconds>;

    struct Reading {
        Duration duration;
        long long bytesRead = 0;  // what the reader touched, for the benchmark
    };

    // Blocking; for worker threads.
    Duration readDurationNow(const QString& path) const { return measure(path).duration; }
    Reading measure(const QString& path) const;
    // The same over an open, seekable device; path only picks the reader by its ending.
    Reading measureDevice(QIODevice& device, const QString& path) const;

    // Reads on a worker thread; co_await it from the UI loop.
    QCoro::Task<Duration> readDuration(QString path) const;
};

}  // namespace orvanta
