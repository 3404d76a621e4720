/*
 * Estimates playing time from a few header bytes per format. measureDevice picks a reader function
 * by the path's ending and wraps the device in a HeaderFile that counts the bytes read. Each
 * reader parses its own header and hands the division to roundedMilliseconds. measure opens the
 * file first, and readDuration runs the blocking work on a worker thread.
 */
#include "core/decoding/audio_duration_reader.h"

#include "core/decoding/little_endian.h"
#include "core/files/regular_file.h"
#include "core/files/run_on_worker.h"

#include <QFile>

#include <cstdint>
#include <cstring>
#include <limits>

namespace orvanta {
namespace {

using bytes::be16;
using bytes::be32;
using bytes::le16;
using bytes::le32;
using bytes::le64;
using Duration = AudioDurationReader::Duration;

// A real WAV file has a handful of chunks; a file made of millions of empty ones is not
// walked to its end.
constexpr int kMaxWavChunks = 4096;

// Reads byte ranges of one open file and counts what it read.
class HeaderFile {
public:
    explicit HeaderFile(QIODevice& device) : device_(device) {}
    qint64 length() const { return device_.size(); }
    long long bytesRead() const { return bytesRead_; }

    // Up to count bytes from offset (fewer at the end of the file).
    QByteArray readAt(qint64 offset, qint64 count) {
        // A negative offset, an empty count, an offset at or past the end, or a failed seek all
        // give an empty array, which every reader treats as a header that is too short.
        if (offset < 0 || count <= 0 || offset >= device_.size() || !device_.seek(offset)) return {};
        QByteArray data = device_.read(count);
        // Counts the bytes actually returned, not the bytes requested.
        bytesRead_ += data.size();
        return data;
    }

private:
    QIODevice& device_;
    long long bytesRead_ = 0;
};

const unsigned char* bytesOf(const QByteArray& data) { return reinterpret_cast<const unsigned char*>(data.constData()); }

// round(numerator / denominator), halves away from zero, for non-negative values; absent on a
// zero divisor or a result beyond what a duration holds.
Duration roundedMilliseconds(unsigned __int128 numerator, unsigned __int128 denominator) {
    if (denominator == 0) return std::nullopt;
    // Adding half the divisor before dividing rounds halves up: 5/2 gives (10+2)/4 = 3.
    const unsigned __int128 quotient = (numerator * 2 + denominator) / (denominator * 2);
    // The quotient fits in int64, so the cast below loses nothing.
    if (quotient > static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return std::chrono::milliseconds(static_cast<std::int64_t>(quotient));
}

bool hasTag(const QByteArray& data, qsizetype offset, const char* tag, qsizetype length = 4) {
    // The bounds check runs before memcmp, so a short read compares as not matching.
    return data.size() >= offset + length && std::memcmp(data.constData() + offset, tag, static_cast<std::size_t>(length)) == 0;
}

// Walks the chunks for the real "fmt " chunk (other chunks may stand first) and "data", whose
// length is bounded by the bytes the file really holds.
Duration readWav(HeaderFile& file) {
    // The first 44 bytes are read once; any chunk header or format block inside them is sliced
    // from this array instead of being read again.
    const QByteArray header = file.readAt(0, 44);
    if (header.size() < 44 || !hasTag(header, 0, "RIFF") || !hasTag(header, 8, "WAVE")) return std::nullopt;
    const qint64 fileLength = file.length();
    std::uint32_t channels = 0, sampleRate = 0, bitsPerSample = 0;
    bool haveFormat = false;
    qint64 position = 12;
    // A chunk needs 8 header bytes: the tag at 0 and a little-endian length at 4.
    for (int chunk = 0; chunk < kMaxWavChunks && position < fileLength - 8; ++chunk) {
        const QByteArray chunkHeader = position + 8 <= header.size() ? header.mid(position, 8) : file.readAt(position, 8);
        if (chunkHeader.size() < 8) return std::nullopt;
        const std::uint32_t length = le32(bytesOf(chunkHeader) + 4);
        const qint64 payload = position + 8;
        if (hasTag(chunkHeader, 0, "fmt ")) {
            if (length < 16) return std::nullopt;
            const QByteArray format = payload + 16 <= header.size() ? header.mid(payload, 16) : file.readAt(payload, 16);
            if (format.size() < 16) return std::nullopt;
            // Offsets inside the fmt payload are: channels at 2, sample rate at 4, bits per sample
            // at 14.
            channels = le16(bytesOf(format) + 2);
            sampleRate = le32(bytesOf(format) + 4);
            bitsPerSample = le16(bytesOf(format) + 14);
            haveFormat = true;
        } else if (hasTag(chunkHeader, 0, "data")) {
            if (!haveFormat || channels == 0 || sampleRate == 0 || bitsPerSample == 0) return std::nullopt;
            // The declared length is cut to the bytes that follow in the file, so a truncated file
            // reports what it holds.
            const std::uint64_t present = static_cast<std::uint64_t>(std::max<qint64>(0, fileLength - payload));
            const std::uint64_t dataLength = std::min<std::uint64_t>(length, present);
            // Bytes per second: 2 channels × 44100 × 2 bytes = 176400, so 352800 data bytes give
            // 2000 ms. Bits under 8 make the divisor 0 and the result absent.
            const unsigned __int128 divisor =
                static_cast<unsigned __int128>(channels) * sampleRate * (bitsPerSample / 8);
            return roundedMilliseconds(static_cast<unsigned __int128>(dataLength) * 1000, divisor);
        }
        // Chunks are padded to even length: a 7-byte chunk puts the next header at payload + 8.
        position = payload + static_cast<qint64>(length) + (length & 1u);
    }
    return std::nullopt;
}

// Indexed by the 4-bit bitrate field; indexes 0 and 15 are rejected before lookup.
constexpr int kMpeg1LayerIIIKbps[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr int kMpeg2LayerIIIKbps[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

Duration readMp3(HeaderFile& file) {
    const QByteArray head = file.readAt(0, 10);
    if (head.size() < 10) return std::nullopt;
    qint64 audioStart = 0;
    if (hasTag(head, 0, "ID3", 3)) {
        const unsigned char* p = bytesOf(head);
        // Four 7-bit size bytes follow the 10-byte tag header: sizes 0, 0, 2, 1 give 2×128+1 =
        // 257, so audio starts at 267.
        audioStart = 10 + ((static_cast<qint64>(p[6] & 0x7F) << 21) | (static_cast<qint64>(p[7] & 0x7F) << 14) |
                           (static_cast<qint64>(p[8] & 0x7F) << 7) | static_cast<qint64>(p[9] & 0x7F));
    }
    const qint64 fileLength = file.length();
    // A tag that claims more bytes than the file holds gives absent.
    if (audioStart >= fileLength) return std::nullopt;
    const QByteArray scan = file.readAt(audioStart, 4096);
    const unsigned char* p = bytesOf(scan);
    const qsizetype n = scan.size();
    qsizetype sync = -1;
    // Looks for 0xFF followed by a byte whose top three bits are set, within the first 4096 bytes
    // after the tag.
    for (qsizetype i = 0; i < n - 1; ++i) {
        if (p[i] == 0xFF && (p[i + 1] & 0xE0) == 0xE0) {
            sync = i;
            break;
        }
    }
    // The frame header takes 4 bytes, so a sync found too near the end of the scan gives absent.
    if (sync < 0 || n - sync < 4) return std::nullopt;
    const unsigned version = (p[sync + 1] >> 3) & 0x3;
    const unsigned layer = (p[sync + 1] >> 1) & 0x3;
    const unsigned bitrateIndex = (p[sync + 2] >> 4) & 0xF;
    if (bitrateIndex == 0 || bitrateIndex == 15) return std::nullopt;
    const bool mpeg2LayerIII = layer == 1 && (version == 2 || version == 0);
    // The whole remaining file is taken as constant-rate audio: 1,000,000 bytes at 128 kbit/s give
    // 8,000,000/128 = 62500 ms.
    const int kbps = (mpeg2LayerIII ? kMpeg2LayerIIIKbps : kMpeg1LayerIIIKbps)[bitrateIndex];
    // bits / (kbit/s × 1000) seconds = bytes × 8 / kbit/s milliseconds.
    return roundedMilliseconds(static_cast<unsigned __int128>(fileLength - audioStart) * 8, static_cast<unsigned>(kbps));
}

Duration readOggVorbis(HeaderFile& file) {
    const QByteArray head = file.readAt(0, 58);
    if (head.size() < 58 || !hasTag(head, 0, "OggS")) return std::nullopt;
    // An Ogg page header is 27 bytes plus a segment table whose length is byte 26, so the first
    // packet starts right after that table.
    const qint64 packetStart = 27 + static_cast<unsigned char>(head[26]);
    const QByteArray packet = file.readAt(packetStart, 30);
    // The identification packet has type 1 followed by "vorbis", with the sample rate at byte 12.
    if (packet.size() < 16 || static_cast<unsigned char>(packet[0]) != 1 || !hasTag(packet, 1, "vorbis", 6))
        return std::nullopt;
    const std::uint32_t sampleRate = le32(bytesOf(packet) + 12);
    if (sampleRate == 0) return std::nullopt;

    const qint64 fileLength = file.length();
    // Only the last 64 KiB (or the whole file, if smaller) is searched for the final page.
    const qint64 tailLength = std::min<qint64>(fileLength, 65536);
    const QByteArray tail = file.readAt(fileLength - tailLength, tailLength);
    const qsizetype lastPage = tail.lastIndexOf("OggS");
    if (lastPage >= 0 && tail.size() - lastPage >= 14) {
        // The granule position sits at byte 6 of the page and is taken as the total sample count;
        // zero or a negative value falls back to the estimate.
        const auto granule = static_cast<std::int64_t>(le64(bytesOf(tail) + lastPage + 6));
        if (granule > 0) return roundedMilliseconds(static_cast<unsigned __int128>(granule) * 1000, sampleRate);
    }
    // No usable last page: estimate at 128 kbit/s.
    return roundedMilliseconds(static_cast<unsigned __int128>(fileLength) * 8, 128);
}

Duration readFlac(HeaderFile& file) {
    const QByteArray head = file.readAt(0, 42);
    if (head.size() < 42 || !hasTag(head, 0, "fLaC")) return std::nullopt;
    const unsigned char* p = bytesOf(head);
    // The first metadata block must be of type 0 (STREAMINFO); the top bit, the last-block flag,
    // is masked off.
    if ((p[4] & 0x7F) != 0) return std::nullopt;
    const unsigned char* info = p + 8;
    // A 20-bit rate: 16 bits from bytes 10–11 of STREAMINFO, then the high nibble of byte 12.
    const std::uint32_t sampleRate = (static_cast<std::uint32_t>(be16(info + 10)) << 4) | (info[12] >> 4);
    if (sampleRate == 0) return std::nullopt;
    // A 36-bit sample count: the low nibble of byte 13 above four more bytes.
    const std::uint64_t totalSamples = (static_cast<std::uint64_t>(info[13] & 0x0F) << 32) | be32(info + 14);
    if (totalSamples == 0) return std::nullopt;
    return roundedMilliseconds(static_cast<unsigned __int128>(totalSamples) * 1000, sampleRate);
}

}  // namespace

// A file that is missing, not regular or cannot be opened gives an empty Reading: no duration and
// zero bytes read.
AudioDurationReader::Reading AudioDurationReader::measure(const QString& path) const {
    if (!isRegularFile(path)) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return measureDevice(file, path);
}

AudioDurationReader::Reading AudioDurationReader::measureDevice(QIODevice& device, const QString& path) const {
    // Lower-cased first, so ".WAV" and ".Flac" match too.
    const QString lower = path.toLower();
    Duration (*reader)(HeaderFile&) = nullptr;
    if (lower.endsWith(QLatin1String(".wav")))
        reader = readWav;
    else if (lower.endsWith(QLatin1String(".mp3")))
        reader = readMp3;
    else if (lower.endsWith(QLatin1String(".ogg")))
        reader = readOggVorbis;
    else if (lower.endsWith(QLatin1String(".flac")))
        reader = readFlac;
    else
        return {};
    HeaderFile file(device);
    const Duration duration = reader(file);
    return {duration, file.bytesRead()};
}

QCoro::Task<AudioDurationReader::Duration> AudioDurationReader::readDuration(QString path) const {
    // The lambda captures path by value and builds its own reader, so the worker needs nothing
    // from this object.
    auto read = [path] { return AudioDurationReader().readDurationNow(path); };
    co_return co_await runOnWorker(std::move(read));
}

}  // namespace orvanta
