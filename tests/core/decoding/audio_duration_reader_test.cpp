/*
 * Tests the duration reader, which reads only file headers, against hand-built WAV, MP3, Ogg
 * Vorbis and FLAC bytes, real libsndfile files, and paths that are not regular files. The local
 * helpers write raw bytes and assemble ID3 tags, Ogg pages, Vorbis identification packets and FLAC
 * headers. riff, chunk, fmtPayload and le32 come from the shared WAV helpers. readDurationNow
 * answers synchronously, measure also reports how many bytes were read, and readDuration returns a
 * task that awaitTask drives to completion.
 */
#include "core/decoding/audio_duration_reader.h"

#include "audio_fixtures.h"
#include "support/temp_dir.h"
#include "support/await_task.h"
#include "wav_bytes.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <optional>

namespace orvanta {
namespace {

using namespace testing;
using std::chrono::milliseconds;

// Throws rather than return the path of a partly written file.
QString writeBytes(const TempDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) throw std::runtime_error("write failed");
    return path;
}

// Big-endian: the most significant byte comes first, as FLAC stores the low word of the sample
// count.
QByteArray be32(std::uint32_t v) {
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(v >> (24 - 8 * i));
    return out;
}

// ID3v2 header holding a tag of the given sync-safe size bytes, then the tag's payload.
QByteArray id3Tag(std::initializer_list<unsigned char> syncSafe, int payload) {
    // Writes the ID3 marker, version 4, revision 0 and no flags, then the four size bytes, then a
    // zeroed payload.
    QByteArray tag("ID3\x04\x00\x00", 6);
    for (unsigned char b : syncSafe) tag += static_cast<char>(b);
    return tag + QByteArray(payload, '\0');
}

// Builds one Ogg page: capture pattern, version 0 and header type 2, then the granule position in
// little-endian order. The header is 27 bytes plus one lacing byte holding the packet size, so a
// packet must be at most 255 bytes.
QByteArray oggPage(std::int64_t granule, const QByteArray& packet) {
    QByteArray page("OggS\x00\x02", 6);
    for (int i = 0; i < 8; ++i) page += static_cast<char>(static_cast<std::uint64_t>(granule) >> (8 * i));
    page += QByteArray(12, '\0');                       // serial, sequence, checksum
    page += static_cast<char>(1);                       // one segment
    page += static_cast<char>(packet.size());
    return page + packet;
}

// Vorbis identification packet: type 1 and the word vorbis, version 0, two channels, the sample
// rate in little-endian order, then zeroed bitrate and block-size bytes.
QByteArray vorbisIdentification(std::uint32_t rate) {
    return QByteArray("\x01vorbis", 7) + le32(0) + QByteArray(1, '\x02') + le32(rate) + QByteArray(16, '\0');
}

// Writes the FLAC marker and one metadata block header flagged as last, with the given type and a
// 34-byte length. The STREAMINFO body follows: the 20-bit sample rate spans bytes 10 to 12, and
// the 36-bit total sample count sits in the low nibble of byte 13 and in bytes 14 to 17.
QByteArray flacHeader(unsigned char firstBlockType, std::uint32_t rate, std::uint64_t totalSamples) {
    QByteArray info(34, '\0');
    info[10] = static_cast<char>(rate >> 12);
    info[11] = static_cast<char>(rate >> 4);
    info[12] = static_cast<char>(((rate & 0xF) << 4) | 0x2);  // rate low bits, channels-1 = 1
    info[13] = static_cast<char>(0xF0 | ((totalSamples >> 32) & 0x0F));
    const QByteArray low = be32(static_cast<std::uint32_t>(totalSamples));
    for (int i = 0; i < 4; ++i) info[14 + i] = low[i];
    return QByteArray("fLaC") + static_cast<char>(0x80 | firstBlockType) + QByteArray("\x00\x00\x22", 3) + info;
}

struct DurationCase {
    const char* name;  // file name: its ending picks the reader
    QByteArray bytes;
    std::optional<long long> expectedMs;
};

TEST(AudioDurationReader, ReadsHeadersOfEachFormat) {
    const QByteArray fmt = chunk("fmt ", fmtPayload(1, 2, 44100, 16));
    // One second of 16-bit stereo at 44.1 kHz is 44100 × 2 × 2 = 176400 bytes.
    const QByteArray second(176400, '\0');
    const QByteArray mp3Frame("\xFF\xFB\x90\x00", 4);
    const QByteArray vorbisHead = oggPage(0, vorbisIdentification(44100));
    // The file ending, compared without regard to case, picks the reader, so .wave is not read. In
    // tagged.mp3 the size bytes 7 and 104 give 7 × 128 + 104 = 1000 tag bytes to skip. After them,
    // 1600000 bytes at the 16 bytes per ms implied by plain.mp3 give 100000 ms. In ten.ogg,
    // granule 441000 at 44100 Hz is 10 s. estimated.ogg and negative-granule.ogg have no usable
    // final granule, so they fall back to the file size at 16 bytes per ms. In song.flac, 144024
    // samples at 48 kHz is 3000.5 ms, which rounds to 3001.
    const std::vector<DurationCase> cases{
        {"TRACK.WAV", riff(fmt + chunk("data", second)), 1000},
        {"track.wave", riff(fmt + chunk("data", second)), std::nullopt},
        {"list.wav", riff(fmt + chunk("LIST", QByteArray("odd"), 3) + chunk("data", second)), 1000},
        // The real fmt chunk is found even behind another chunk.
        {"late-fmt.wav", riff(chunk("JUNK", QByteArray(28, '\0')) + fmt + chunk("data", second)), 1000},
        // A data length beyond the file is bounded by what the file holds: 1/4 s here.
        {"long-data.wav", riff(fmt + chunk("data", QByteArray(44100, '\0'), 0xFFFFFFF0u)), 250},
        {"no-channels.wav", riff(chunk("fmt ", fmtPayload(1, 0, 44100, 16)) + chunk("data", second)), std::nullopt},
        {"no-rate.wav", riff(chunk("fmt ", fmtPayload(1, 2, 0, 16)) + chunk("data", second)), std::nullopt},
        {"no-bits.wav", riff(chunk("fmt ", fmtPayload(1, 2, 44100, 0)) + chunk("data", second)), std::nullopt},
        {"4-bit.wav", riff(chunk("fmt ", fmtPayload(1, 2, 44100, 4)) + chunk("data", second)), std::nullopt},
        {"no-data.wav", riff(fmt + chunk("LIST", QByteArray(40, '\0'))), std::nullopt},
        {"short.wav", QByteArray("RIFF\0\0\0\0WAVE", 12), std::nullopt},
        {"tagged.mp3", id3Tag({0, 0, 7, 104}, 1000) + mp3Frame + QByteArray(1600000 - 4, '\0'), 100000},
        {"plain.mp3", mp3Frame + QByteArray(16000 - 4, '\0'), 1000},
        // MPEG-2 Layer III, index 9: 80 kbit/s.
        {"mpeg2.mp3", QByteArray("\xFF\xF3\x90\x00", 4) + QByteArray(9996, '\0'), 1000},
        {"nosync.mp3", QByteArray(5000, '\x11'), std::nullopt},
        {"freeformat.mp3", QByteArray("\xFF\xFB\x00\x00", 4) + QByteArray(1000, '\0'), std::nullopt},
        {"tag-past-end.mp3", id3Tag({0x7F, 0x7F, 0x7F, 0x7F}, 10), std::nullopt},
        {"ten.ogg", vorbisHead + QByteArray(100, '\0') + oggPage(441000, QByteArray(4, '\0')), 10000},
        {"estimated.ogg", vorbisHead + QByteArray(1600000 - vorbisHead.size(), '\0'), 100000},
        {"negative-granule.ogg", vorbisHead + oggPage(-5, QByteArray(4, '\0')) + QByteArray(9, '\0'),
         std::llround((vorbisHead.size() + 27 + 1 + 4 + 9) / 16.0)},
        {"opus.ogg", oggPage(0, QByteArray("OpusHead") + QByteArray(40, '\0')), std::nullopt},
        {"song.flac", flacHeader(0, 48000, 48000 * 3 + 24), 3001},
        {"padding-first.flac", flacHeader(1, 48000, 48000), std::nullopt},
        {"unknown-length.flac", flacHeader(0, 48000, 0), std::nullopt},
        {"no-rate.flac", flacHeader(0, 0, 1000), std::nullopt},
        {"song.aiff", QByteArray("FORM") + QByteArray(100, '\0'), std::nullopt},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeBytes(dir, QString::fromLatin1(c.name), c.bytes);
        const auto duration = AudioDurationReader().readDurationNow(path);
        if (c.expectedMs) {
            ASSERT_TRUE(duration.has_value());
            EXPECT_EQ(duration->count(), *c.expectedMs);
        } else {
            // The streamed count is evaluated only when the expectation fails, that is, only when
            // a value exists.
            EXPECT_FALSE(duration.has_value()) << duration->count();
        }
    }
}

TEST(AudioDurationReader, TouchesOnlyTheHeaderBytesWhateverTheFileSize) {
    TempDir dir;
    const QByteArray big(3'000'000, '\0');
    struct Case {
        const char* name;
        QByteArray bytes;
        long long maxBytes;
    };
    // Each bound covers the headers alone, so the 3 MB of filler must never be read. For Ogg the
    // bound also allows a 65536-byte window at the end, where the last page with granule 4410
    // sits.
    const std::vector<Case> cases{
        {"big.wav", riff(chunk("fmt ", fmtPayload(1, 2, 44100, 16)) + chunk("LIST", QByteArray(10, '\0')) +
                         chunk("data", big)), 44 + 8 * 3},
        {"big.mp3", id3Tag({0, 0, 7, 104}, 1000) + QByteArray("\xFF\xFB\x90\x00", 4) + big, 10 + 4096},
        {"big.ogg", oggPage(0, vorbisIdentification(44100)) + big + oggPage(4410, QByteArray(4, '\0')),
         58 + 30 + 65536},
        {"big.flac", flacHeader(0, 44100, 44100) + big, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // measure returns the duration together with the number of bytes it read from the file.
        const auto reading = AudioDurationReader().measure(writeBytes(dir, QString::fromLatin1(c.name), c.bytes));
        EXPECT_TRUE(reading.duration.has_value());
        EXPECT_LE(reading.bytesRead, c.maxBytes);
    }
}

TEST(AudioDurationReader, AgreesWithRealFilesWrittenByLibsndfile) {
    TempDir dir;
    // 48000 × 2 + 4800 = 100800 frames, which at 48 kHz is 2.1 s; each format must report exactly
    // 2100 ms.
    const auto samples = sineSamples(48000, 2, 48000 * 2 + 4800);  // 2.1 s
    writeSoundFile(dir.filePath("real.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2, samples);
    writeSoundFile(dir.filePath("real.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 48000, 2, samples);
    writeSoundFile(dir.filePath("real.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, samples);
    for (const char* name : {"real.flac", "real.ogg", "real.wav"}) {
        SCOPED_TRACE(name);
        const auto duration = AudioDurationReader().readDurationNow(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(duration.has_value());
        EXPECT_EQ(duration->count(), 2100);
    }
}

TEST(AudioDurationReader, NeverReadsDevicesPipesOrFolders) {
    TempDir dir;
    const QString fifo = dir.filePath("pipe.wav");
    // A FIFO named .wav: opening it for reading would block until a writer appears, so the reader
    // must turn it away without reading.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath("zero.wav");
    // A symbolic link to an endless device, where reading would never reach an end.
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString folder = dir.filePath("folder.wav");
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString& path : {fifo, zero, folder, dir.filePath("missing.wav")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(AudioDurationReader().readDurationNow(path).has_value());
    }
}

TEST(AudioDurationReader, ReadsOffTheLoop) {
    TempDir dir;
    // Mono 16-bit at 1000 Hz is 2000 bytes per second, so 1000 data bytes last 500 ms.
    const QString path = writeBytes(dir, "a.wav", riff(chunk("fmt ", fmtPayload(1, 1, 1000, 16)) + chunk("data", QByteArray(1000, '\0'))));
    const auto duration = awaitTask(AudioDurationReader().readDuration(path));
    EXPECT_EQ(duration, milliseconds(500));
}

}  // namespace
}  // namespace orvanta
