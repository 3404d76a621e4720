// Speed of the audio readers on generated files: decode and resample per format and rate, the
// waveform of an MP3 with the longest stall of the UI loop meanwhile, the header duration
// reader per call and the bytes it touches, and WAV decoder throughput. Prints
// "metric <name> <value> <unit>" lines; exits non-zero only when a result is wrong.
#include "bench_report.h"
#include "core/decoding/audio_duration_reader.h"
#include "core/decoding/audio_file_decoder.h"
#include "core/decoding/soloud_linked_audio_clip_loader.h"
#include "core/decoding/wave_file_decoder.h"
#include "core/decoding/audio_fixtures.h"
#include "load_average.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace orvanta;
using orvanta::bench::check;
using orvanta::bench::metric;
using Clock = std::chrono::steady_clock;

// Uses the steady clock and a double count of milliseconds, so sub-millisecond timings keep their
// fraction.
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// name gives both the file extension and the metric names, format holds the libsndfile flags used
// to write the file, and exactLength picks the length tolerance checked after decoding.
struct Format {
    const char* name;
    int format;
    bool exactLength;  // lossy codecs add encoder delay and padding
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // atof returns 0 for text it cannot parse, so a bad argument ends with the usage message, just
    // as a negative one does.
    const double seconds = argc > 1 ? std::atof(argv[1]) : 240.0;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: orvanta_bench_files [seconds]\n");
        return 2;
    }
    printLoadAverage();
    QTemporaryDir dir;
    const std::vector<Format> formats{{"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, true},
                                      {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, true},
                                      {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, false},
                                      {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, false}};
    const AudioFileDecoder decoder;
    const AudioDurationReader durationReader;
    // This is set inside the loop when the 44100 Hz MP3 is written, and the waveform block below
    // loads it.
    QString mp3At44100;

    for (const int rate : {44100, 48000}) {
        // With the default 240 s at 44100 Hz this is 10,584,000 frames; one set of samples is
        // written in all four formats.
        const auto frames = static_cast<long long>(seconds * rate);
        const auto samples = testing::sineSamples(rate, 2, frames);
        for (const Format& f : formats) {
            // The name and rate give paths such as "flac_48000.flac" inside the temporary folder.
            const QString path = dir.filePath(QStringLiteral("%1_%2.%1").arg(QLatin1String(f.name)).arg(rate));
            testing::writeSoundFile(path, f.format, rate, 2, samples);
            if (rate == 44100 && QLatin1String(f.name) == QLatin1String("mp3")) mp3At44100 = path;

            const auto start = Clock::now();
            // Only decoding is timed; the file was written beforehand.
            const ExportAudioClip clip = decoder.decodeFile(path);
            metric(QStringLiteral("decode_%1_%2hz_ms").arg(QLatin1String(f.name)).arg(rate), msSince(start), "ms");
            // Length is counted at the decoder's output rate, and the check below expects 44100 Hz
            // for both source rates, so a 48000 Hz file has to come back resampled.
            const double decodedSeconds = static_cast<double>(clip.frameCount()) / AudioFileDecoder::kSampleRate;
            check(clip.sampleRate() == 44100 && clip.channelCount() == 2, QStringLiteral("format of %1").arg(path));
            // Lossless formats must land within 1 ms of the requested length; lossy ones get 0.1
            // s.
            check(std::abs(decodedSeconds - seconds) <= (f.exactLength ? 0.001 : 0.1),
                  QStringLiteral("length of %1: %2 s").arg(path).arg(decodedSeconds));

            if (rate == 44100) {
                constexpr int kCalls = 200;
                AudioDurationReader::Reading reading;
                const auto readStart = Clock::now();
                // Every call reads the same file; only the last reading is kept for the byte count
                // and the check.
                for (int i = 0; i < kCalls; ++i) reading = durationReader.measure(path);
                // Gives the average per call in microseconds: for example, 10 ms over 200 calls is
                // 10 * 1000 / 200 = 50 us.
                metric(QStringLiteral("duration_read_%1_us").arg(QLatin1String(f.name)), msSince(readStart) * 1000 / kCalls,
                       "us");
                metric(QStringLiteral("duration_bytes_%1").arg(QLatin1String(f.name)),
                       static_cast<double>(reading.bytesRead), "bytes");
                check(reading.duration.has_value(), QStringLiteral("duration of %1").arg(path));
            }
        }
    }

    // The waveform of the MP3, while a 1 ms timer on the loop measures the longest stall.
    {
        SoLoudLinkedAudioClipLoader loader;
        QTimer ticker;
        auto lastTick = Clock::now();
        double longestStallMs = 0;
        // Each timeout records the gap since the previous one; the gap includes the 1 ms interval
        // itself.
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const auto now = Clock::now();
            longestStallMs = std::max(longestStallMs, std::chrono::duration<double, std::milli>(now - lastTick).count());
            lastTick = now;
        });
        ticker.start(1);
        const auto start = Clock::now();
        // Resetting here measures the first gap from the start of the load rather than from when
        // the timer started.
        lastTick = start;
        // The ticker can fire only while waitFor turns the event loop, so the longest gap shows
        // how long the load kept that loop from running.
        const ExportAudioClip waveform = QCoro::waitFor(loader.loadClip(LinkedAudioFile{.filePath = mp3At44100}));
        metric(QStringLiteral("waveform_mp3_ms"), msSince(start), "ms");
        metric(QStringLiteral("waveform_ui_longest_stall_ms"), longestStallMs, "ms");
        check(waveform.sampleCount() > 0 && waveform.sampleCount() <= 48000, QStringLiteral("waveform value count"));
        const double span = static_cast<double>(waveform.sampleCount()) / waveform.sampleRate();
        // The tolerance is 0.1 s plus the time one waveform value covers.
        check(std::abs(span - seconds) <= 0.1 + 1.0 / waveform.sampleRate(), QStringLiteral("waveform span %1 s").arg(span));
    }

    // WAV decoder throughput on a stereo file 2.5 times the length (10 minutes by default).
    {
        // The default gives 240 * 2.5 * 44100 = 26,460,000 frames, filled with a constant 0.25 on
        // both channels.
        const auto frames = static_cast<long long>(seconds * 2.5 * 44100);
        const QByteArray bytes = testing::soundFileBytes(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2,
                                                         std::vector<float>(static_cast<std::size_t>(frames * 2), 0.25f));
        const auto start = Clock::now();
        const ExportAudioClip clip = WaveFileDecoder().decode(bytes);
        const double ms = msSince(start);
        metric(QStringLiteral("wave_decoder_ms"), ms, "ms");
        // Counts bytes in millions per second of decoding: for example, 100 MB in 500 ms is 200
        // MB/s.
        metric(QStringLiteral("wave_decoder_throughput"), static_cast<double>(bytes.size()) / 1e6 / (ms / 1000), "MB/s");
        // The WAV decoder must return every frame, with no tolerance.
        check(static_cast<long long>(clip.frameCount()) == frames, QStringLiteral("WAV decoder frame count"));
    }
    printLoadAverage();
    return bench::exitCode();
}
