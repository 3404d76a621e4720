/*
 * Writes rendered float samples to a 16-bit PCM WAV file at 44,100 Hz without building the whole
 * file in memory. write first validates the counts, opens the file unbuffered, and writes a
 * 44-byte header whose sizes come from the sample count. It then converts and writes the samples
 * in fixed-size blocks, checking for cancellation before each one. Any failure closes the file,
 * deletes the partial file if it is a regular file, and rethrows. Write errors become IoError
 * carrying Qt's or the system's reason.
 */
#include "core/export/export_wave_file_writer.h"

#include "core/audio/wave_file_encoder.h"
#include "core/errors/orvanta_error.h"
#include "core/files/regular_file.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace orvanta {

namespace {

constexpr int kSampleRate = 44100;
// 65,536 samples per block, i.e. 131,072 bytes of PCM per write.
constexpr std::size_t kBlockSamples = 64 * 1024;

void putU16(char* out, std::uint16_t value) {
    out[0] = static_cast<char>(value & 0xFF);
    out[1] = static_cast<char>((value >> 8) & 0xFF);
}

void putU32(char* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::array<char, 44> header(int channelCount, std::uint32_t dataBytes) {
    std::array<char, 44> h{};
    std::copy_n("RIFF", 4, h.data());
    // The RIFF size excludes the first 8 bytes: 44 - 8 = 36 header bytes plus the data.
    putU32(h.data() + 4, dataBytes + 36);
    std::copy_n("WAVE", 4, h.data() + 8);
    std::copy_n("fmt ", 4, h.data() + 12);
    putU32(h.data() + 16, 16);
    // Format tag 1 (integer PCM) with a 16-byte fmt chunk.
    putU16(h.data() + 20, 1);
    putU16(h.data() + 22, static_cast<std::uint16_t>(channelCount));
    putU32(h.data() + 24, kSampleRate);
    // Byte rate is channels × 44,100 × 2 bytes, e.g. 176,400 for stereo; block align below is 4
    // for stereo.
    putU32(h.data() + 28, static_cast<std::uint32_t>(channelCount) * kSampleRate * 2);
    putU16(h.data() + 32, static_cast<std::uint16_t>(channelCount * 2));
    putU16(h.data() + 34, 16);
    std::copy_n("data", 4, h.data() + 36);
    putU32(h.data() + 40, dataBytes);
    return h;
}

// One block of samples as little-endian 16-bit PCM into out. The check for a
// sample that is not a number runs as a pass of its own, so both loops stay free of branches and
// vectorise.
void toPcm16Block(std::span<const float> samples, std::int16_t* out) {
    bool notANumber = false;
    for (const float sample : samples) notANumber |= std::isnan(sample);
    if (notANumber)
        throw UnimplementedError(QStringLiteral("A rendered audio sample is not a number and cannot be written as PCM."));
    // A native little-endian int16 already has the file's byte order; other hosts write each value
    // byte by byte.
    if constexpr (std::endian::native == std::endian::little) {
        for (std::size_t i = 0; i < samples.size(); ++i) out[i] = WaveFileEncoder::toPcm16(samples[i]);
    } else {
        for (std::size_t i = 0; i < samples.size(); ++i)
            putU16(reinterpret_cast<char*>(out + i), static_cast<std::uint16_t>(WaveFileEncoder::toPcm16(samples[i])));
    }
}

// Only a regular file that we were writing is removed, never a device or a pipe.
void removePartial(const QString& path) {
    if (isRegularFile(path)) QFile::remove(path);
}

[[noreturn]] void failWrite(QFile& file, const QString& path);

// A short write is not an error for Qt; the write after it is, and carries the system's reason
// ("No space left on device").
void writeAll(QFile& file, const QString& path, const char* data, qint64 size) {
    while (size > 0) {
        const qint64 written = file.write(data, size);
        // A zero or negative result is the failing write; a positive short count just advances and
        // retries the rest.
        if (written <= 0) failWrite(file, path);
        data += written;
        size -= written;
    }
}

[[noreturn]] void failWrite(QFile& file, const QString& path) {
    // errno is read first because close and remove below may change it.
    const int systemError = errno;
    // Qt's own error text is preferred; strerror is used only when Qt recorded no error.
    const QString reason = file.error() != QFileDevice::NoError ? file.errorString()
                                                                : QString::fromLocal8Bit(std::strerror(systemError));
    file.close();
    removePartial(path);
    throw IoError(QStringLiteral("Failed to write WAV file %1: %2").arg(path, reason));
}

}  // namespace

void ExportWaveFileWriter::validate(int channelCount, std::uint64_t sampleCount) {
    if (channelCount < 1)
        throw ArgumentError(QStringLiteral("channelCount"),
                            QStringLiteral("Rendered audio channel count must be greater than zero."), channelCount);
    // Interleaved data must be whole frames: 5 samples for 2 channels is rejected.
    if (sampleCount % static_cast<std::uint64_t>(channelCount) != 0)
        throw ArgumentError(QStringLiteral("samples"),
                            QStringLiteral("Rendered audio samples must align with the channel count."),
                            QString::number(sampleCount));
    // Each sample takes 2 bytes; at most kMaxDataBytes / 2 samples fit the 32-bit RIFF sizes.
    if (sampleCount * 2 > kMaxDataBytes)
        throw StateError(QStringLiteral("The export is too long for one WAV file (%1 samples; at most %2 fit). "
                                        "Split the export into shorter parts.")
                             .arg(sampleCount)
                             .arg(kMaxDataBytes / 2));
}

std::uint64_t ExportWaveFileWriter::write(const QString& path, int channelCount, std::span<const float> samples,
                                          const std::shared_ptr<ExportCancellation>& cancellation) {
    validate(channelCount, samples.size());
    QFile file(path);
    // Unbuffered: every block goes to the file at once, and a failure is seen where it happens.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw IoError(QStringLiteral("Failed to create WAV file %1: %2").arg(path, file.errorString()));

    // Fits in 32 bits because validate has capped samples × 2.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto h = header(channelCount, dataBytes);
    writeAll(file, path, h.data(), static_cast<qint64>(h.size()));

    std::vector<std::int16_t> block(kBlockSamples);
    try {
        for (std::size_t start = 0; start < samples.size(); start += kBlockSamples) {
            // Cancelling stops between blocks; the catch-all below then deletes the partial file.
            if (isCancelled(cancellation)) throw StateError(QStringLiteral("MP3 export was cancelled."));
            const std::size_t count = std::min(kBlockSamples, samples.size() - start);
            toPcm16Block(samples.subspan(start, count), block.data());
            writeAll(file, path, reinterpret_cast<const char*>(block.data()), static_cast<qint64>(count * 2));
        }
    } catch (const IoError&) {
        throw;
    } catch (...) {
        file.close();
        removePartial(path);
        throw;
    }
    if (!file.flush()) failWrite(file, path);
    file.close();
    // The error state is checked again after closing, so a failure reported during close still
    // removes the file and throws.
    if (file.error() != QFileDevice::NoError) failWrite(file, path);
    // e.g. 20 samples (10 stereo frames) return 44 + 40 = 84 bytes.
    return fileSizeFor(samples.size());
}

}  // namespace orvanta
