/*
 * Builds test audio at run time. libsndfile writes interleaved float samples either to a file or
 * to bytes read back from a temporary folder. The ffmpeg program, when found on PATH, encodes a
 * short AAC file. sineSamples generates the interleaved input.
 */
#include "audio_fixtures.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace orvanta::testing {

void writeSoundFile(const QString& path, int format, int sampleRate, int channels, const std::vector<float>& samples) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    // sf_strerror with a null handle reports the error from the failed open.
    if (!file) throw std::runtime_error(std::string("cannot write fixture: ") + sf_strerror(nullptr));
    // In blocks: the Vorbis encoder puts each write on the stack and overflows on long ones.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    constexpr sf_count_t kBlockFrames = 4096;
    sf_count_t written = 0;
    while (written < frames) {
        const sf_count_t block = std::min(kBlockFrames, frames - written);
        const sf_count_t done = sf_writef_float(file, samples.data() + written * channels, block);
        // A short write ends the loop; the file is still closed before the error below is thrown.
        if (done != block) break;
        written += done;
    }
    sf_close(file);
    if (written != frames) throw std::runtime_error("short fixture write");
}

QByteArray soundFileBytes(int format, int sampleRate, int channels, const std::vector<float>& samples) {
    // The folder and the file inside it are deleted when dir goes out of scope, after readAll has
    // copied the bytes.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fixture"));
    writeSoundFile(path, format, sampleRate, channels, samples);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read fixture back");
    return file.readAll();
}

bool writeAacWithFfmpeg(const QString& path) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) return false;
    QProcess process;
    process.start(ffmpeg, {"-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                           "sine=frequency=440:sample_rate=48000:duration=0.5", "-ac", "2", "-c:a", "aac", "-f", "mp4",
                           "-y", path});
    // False when ffmpeg does not finish within 30 s, crashes or exits with a non-zero code.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

std::vector<float> sineSamples(int sampleRate, int channels, long long frames, double frequency) {
    std::vector<float> samples(static_cast<std::size_t>(frames * channels));
    // The phase advances by frequency / sampleRate cycles per frame and is the same on every
    // channel; only the amplitude differs.
    for (long long f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<std::size_t>(f * channels + c)] = static_cast<float>(
                0.5 / (c + 1) * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(f) / sampleRate));
    return samples;
}

}  // namespace orvanta::testing
