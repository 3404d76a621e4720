/*
 * Loads a linked audio file as a mono waveform clip. loadClip checks that the path is a regular
 * file, then runs buildWaveform on a worker and awaits the result. buildWaveform decodes the whole
 * file, picks a value count and rate with chooseWaveformShape, and averages the decoded samples
 * into that many values. When the worker returns a rate of 0, the values go out at
 * kFallbackSampleRate.
 */
#include "core/decoding/soloud_linked_audio_clip_loader.h"

#include "core/decoding/waveform_reducer.h"
#include "core/files/regular_file.h"
#include "core/files/run_on_worker.h"
#include "core/logging/logger.h"

namespace orvanta {
namespace {

const Logger& logger() {
    static const Logger log("SoLoudLinkedAudioClipLoader");
    return log;
}

struct Waveform {
    std::vector<float> values;
    int sampleRate = 0;  // 0 when no duration is known
    std::chrono::milliseconds duration{0};
};

Waveform buildWaveform(const AudioFileDecoder& decoder, const AudioDurationReader& reader, const QString& path) {
    const ExportAudioClip decoded = decoder.decodeFile(path);
    const auto frames = static_cast<long long>(decoded.frameCount());
    // Adding half the rate before dividing rounds to the nearest millisecond. If the rate were
    // 48,000, then 24,012 frames would give (24,012,000 + 24,000) / 48,000 = 500 ms.
    std::chrono::milliseconds duration((frames * 1000 + AudioFileDecoder::kSampleRate / 2) / AudioFileDecoder::kSampleRate);
    // The header's duration stands in only when decoding gave no frames; an unreadable header
    // gives 0.
    if (frames == 0) duration = reader.readDurationNow(path).value_or(std::chrono::milliseconds(0));
    // With no frames there is nothing to reduce, so the waveform is empty and its rate is 0, even
    // when the header gave a duration.
    if (duration.count() <= 0 || frames == 0) return {{}, 0, duration};
    // Never more values than decoded frames: a short file gets one value per frame at most.
    const WaveformShape shape =
        chooseWaveformShape(duration, SoLoudLinkedAudioClipLoader::kMaxValues, AudioFileDecoder::kSampleRate);
    return {reduceToWaveform(decoded, shape.valueCount), shape.sampleRate, duration};
}

}  // namespace

SoLoudLinkedAudioClipLoader::SoLoudLinkedAudioClipLoader(AudioFileDecoder decoder, AudioDurationReader durationReader)
    : decoder_(std::move(decoder)), durationReader_(durationReader) {}

QCoro::Task<ExportAudioClip> SoLoudLinkedAudioClipLoader::loadClip(LinkedAudioFile file) {
    const QString path = file.filePath;
    logger().info(QStringLiteral("Loading waveform samples from: %1").arg(path));
    if (!isRegularFile(path)) {
        logger().warning(QStringLiteral("Audio file not found: %1").arg(path));
        co_return ExportAudioClip({}, kFallbackSampleRate, 1);
    }
    // The lambda captures the decoder, the reader and the path by value, so the worker never
    // touches the loader's members while the coroutine is suspended.
    auto build = [decoder = decoder_, reader = durationReader_, path] { return buildWaveform(decoder, reader, path); };
    Waveform waveform = co_await runOnWorker(std::move(build));
    const auto count = waveform.values.size();
    // A rate of 0 is buildWaveform's mark for an unknown duration.
    if (waveform.sampleRate <= 0) {
        logger().warning(
            QStringLiteral("Could not determine audio duration for %1. Waveform offset will be limited.").arg(path));
        co_return ExportAudioClip(std::move(waveform.values), kFallbackSampleRate, 1);
    }
    logger().info(QStringLiteral("Loaded %1 waveform samples (%2s) from %3.")
                      .arg(count)
                      .arg(static_cast<double>(waveform.duration.count()) / 1000.0, 0, 'f', 1)
                      .arg(path));
    co_return ExportAudioClip(std::move(waveform.values), waveform.sampleRate, 1);
}

}  // namespace orvanta
