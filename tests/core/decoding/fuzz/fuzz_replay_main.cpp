// Runs the fuzz entry over a corpus without libFuzzer, so the gcc build and ctest replay it:
// with no arguments over seeds made here (valid files of each format, written in code or by
// libsndfile, and deterministic truncations and byte flips of them); with file or folder
// arguments over those inputs (for example a corpus or crash files that libFuzzer found).
#include "core/decoding/audio_fixtures.h"
#include "core/decoding/wav_bytes.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sndfile.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using namespace orvanta::testing;

std::vector<QByteArray> seeds() {
    const auto tone = sineSamples(8000, 2, 400);
    std::vector<QByteArray> result{
        canonicalWav(1, 2, 44100, 16, pcm16({1, -1, 300, -300})),
        canonicalWav(3, 1, 48000, 32, float32({0.5f, -0.5f})),
        riff(chunk("LIST", QByteArray("odd")) + chunk("fmt ", fmtPayload(1, 1, 8000, 16)) + chunk("data", pcm16({7}))),
        riff(chunk("fmt ", fmtPayload(1, 1, 8000, 16)) + chunk("data", pcm16({7}), 0xFFFFFFFFu)),
        QByteArray("ID3\x04\x00\x00\x00\x00\x00\x10", 10) + QByteArray(16, '\0') + QByteArray("\xFF\xFB\x90\x00", 4) +
            QByteArray(64, '\0'),
        QByteArray("OggS\x00\x02", 6) + QByteArray(20, '\0') + QByteArray("\x01\x1e\x01vorbis", 9) + QByteArray(40, '\0'),
        QByteArray("fLaC\x00\x00\x00\x22", 8) + QByteArray("\x10\x00\x10\x00\x00\x00\x00\x00\x00\x00\x0a\xc4\x42\xf0\x00\x00\xac\x44", 18) +
            QByteArray(16, '\0'),
        soundFileBytes(SF_FORMAT_WAV | SF_FORMAT_PCM_24, 8000, 2, tone),
        soundFileBytes(SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 8000, 2, tone),
        soundFileBytes(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 2, tone),
        soundFileBytes(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000, 2, tone),
        soundFileBytes(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 8000, 1, sineSamples(8000, 1, 400)),
    };
    return result;
}

// Each seed, every truncation of its first 64 bytes and some further lengths, and random flips.
std::vector<QByteArray> mutations(const std::vector<QByteArray>& base) {
    std::mt19937 random(20261215);
    std::vector<QByteArray> out;
    for (const QByteArray& seed : base) {
        out.push_back(seed);
        for (qsizetype n = 0; n < std::min<qsizetype>(seed.size(), 64); ++n) out.push_back(seed.left(n));
        for (qsizetype n = 64; n < seed.size(); n += std::max<qsizetype>(1, seed.size() / 16)) out.push_back(seed.left(n));
        for (int round = 0; round < 200; ++round) {
            QByteArray flipped = seed;
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int f = 0; f < flips && !flipped.isEmpty(); ++f) {
                const auto at = static_cast<qsizetype>(random() % static_cast<unsigned>(std::min<qsizetype>(flipped.size(), 512)));
                flipped[at] = static_cast<char>(random() & 0xFF);
            }
            out.push_back(flipped);
        }
    }
    return out;
}

void run(const QByteArray& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.constData()), static_cast<std::size_t>(input.size()));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    long long count = 0;
    if (argc <= 1) {
        // ORVANTA_FUZZ_DUMP=<folder> writes each input before running it, to find one that fails.
        const QString dump = qEnvironmentVariable("ORVANTA_FUZZ_DUMP");
        for (const QByteArray& input : mutations(seeds())) {
            if (!dump.isEmpty()) {
                QFile out(QStringLiteral("%1/input-%2").arg(dump).arg(count));
                if (out.open(QIODevice::WriteOnly)) out.write(input);
            }
            run(input);
            ++count;
        }
    } else {
        for (int i = 1; i < argc; ++i) {
            const QString path = QString::fromLocal8Bit(argv[i]);
            QStringList files;
            if (QFileInfo(path).isDir()) {
                QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
                while (it.hasNext()) files << it.next();
            } else {
                files << path;
            }
            for (const QString& file : files) {
                QFile f(file);
                if (!f.open(QIODevice::ReadOnly)) {
                    std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
                    return 2;
                }
                run(f.readAll());
                ++count;
            }
        }
    }
    std::printf("replayed %lld inputs\n", count);
    return 0;
}
