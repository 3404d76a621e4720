/*
 * Decodes audio files or in-memory bytes into interleaved floats at AudioFileDecoder::kSampleRate
 * with at most two channels. libsndfile is tried first, through SndfileReader. When it cannot read
 * the input and an ffmpeg program is available, ffmpeg converts the input to a temporary WAV file,
 * which libsndfile then reads. decodeStream copies samples directly when the stream already
 * matches the output format, and otherwise folds and resamples them on two threads. Both paths
 * check the cancellation token between blocks.
 */
#include "core/decoding/audio_file_decoder.h"

#include "core/decoding/block_pipeline.h"
#include "core/decoding/ffmpeg_audio_file_converter.h"
#include "core/decoding/huge_pages.h"
#include "core/decoding/sndfile_reader.h"
#include "core/decoding/stereo_fold.h"
#include "core/decoding/stream_resampler.h"
#include "core/errors/orvanta_error.h"
#include "core/files/regular_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <span>

namespace orvanta {
namespace {

// kMaxDuration in whole seconds, passed to SndfileReader::open.
constexpr long long kMaxSeconds = AudioFileDecoder::kMaxDuration.count();

// Samples per block read from the stream: a few milliseconds of work between cancel checks.
constexpr long long kBlockSamples = 1 << 16;

// Straight from the stream into the output, already in its format.
void readInto(SndfileReader& reader, std::vector<float>& out, int channels, const CancellationToken& cancellation) {
    // With 2 channels a block is 32768 frames; the minimum of 1 keeps very wide layouts moving.
    const long long blockFrames = std::max<long long>(1, kBlockSamples / channels);
    std::vector<float> block;
    for (;;) {
        cancellation.throwIfCancelled();
        const std::size_t filled = out.size();
        // Spare room is counted in whole frames, so a partial frame of capacity is never written.
        const auto spareFrames = static_cast<long long>((out.capacity() - filled) / static_cast<std::size_t>(channels));
        if (spareFrames > 0) {
            // Into the reserved room while it lasts.
            const long long want = std::min(spareFrames, blockFrames);
            // Growing only into reserved capacity means no reallocation; the next resize trims to
            // what was read.
            out.resize(filled + static_cast<std::size_t>(want * channels));
            const long long got = reader.read(out.data() + filled, want);
            out.resize(filled + static_cast<std::size_t>(got * channels));
            if (got == 0) return;
            continue;
        }
        // Past the reservation, each block is staged here and appended, and out grows as a vector
        // normally does.
        block.resize(static_cast<std::size_t>(blockFrames * channels));
        const long long got = reader.read(block.data(), blockFrames);
        if (got == 0) return;
        out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got * channels));
    }
}

// Each block folded to stereo on this thread, then resampled and stored on a second one, so the
// file's own rate and layout are never held in full and decoding and resampling run at once.
void convertInto(SndfileReader& reader, std::vector<float>& out, int channels, const CancellationToken& cancellation) {
    const int inputChannels = reader.channelCount();
    std::optional<StereoFold> fold;
    // Folding happens only above two channels; mono and stereo pass through unchanged.
    if (inputChannels > 2) fold.emplace(inputChannels, reader.channelMap());
    std::optional<StreamResampler> resampler;
    if (reader.sampleRate() != AudioFileDecoder::kSampleRate)
        resampler.emplace(reader.sampleRate(), AudioFileDecoder::kSampleRate, channels, cancellation);
    // This callback runs on the pipeline's second thread and is the only code that writes out
    // until finish returns.
    BlockPipeline pipeline([&](std::span<const float> block) {
        if (resampler)
            resampler->push(block, out);
        else
            out.insert(out.end(), block.begin(), block.end());
    });
    const long long blockFrames = std::max<long long>(1, kBlockSamples / inputChannels);
    std::vector<float> input;
    for (;;) {
        cancellation.throwIfCancelled();
        std::vector<float> block = pipeline.take();
        // When folding, the reader fills input and block receives the stereo result; otherwise the
        // reader fills block directly.
        std::vector<float>& target = fold ? input : block;
        target.resize(static_cast<std::size_t>(blockFrames * inputChannels));
        const long long got = reader.read(target.data(), blockFrames);
        if (got == 0) break;
        target.resize(static_cast<std::size_t>(got * inputChannels));
        if (fold) {
            // Folded output holds 2 floats per frame.
            block.resize(static_cast<std::size_t>(got * 2));
            fold->fold(input, block.data());
        }
        pipeline.give(std::move(block));
    }
    // The pipeline must drain before resampler->finish, so every block has been pushed before the
    // resampler's tail goes into out.
    pipeline.finish();
    if (resampler) resampler->finish(out);
}

ExportAudioClip decodeStream(SndfileReader& reader, const CancellationToken& cancellation) {
    const int channels = std::min(reader.channelCount(), 2);
    // Conversion is needed when there are more than two channels or the rate differs from the
    // output rate.
    const bool converts = reader.channelCount() > 2 || reader.sampleRate() != AudioFileDecoder::kSampleRate;
    // The expected length is scaled to the output rate, with 16 frames of slack: 1000 frames at
    // half of kSampleRate reserve 2016 frames.
    const long long expectedFrames = reader.expectedFrames() * AudioFileDecoder::kSampleRate / reader.sampleRate() + 16;
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(expectedFrames * channels));
    // Called after reserve, so data() points at the reserved block.
    adviseHugePages(out.data(), out.capacity() * sizeof(float));
    if (converts)
        convertInto(reader, out, channels, cancellation);
    else
        readInto(reader, out, channels, cancellation);
    return ExportAudioClip(std::move(out), AudioFileDecoder::kSampleRate, channels);
}

// The decoded stream, or nothing with libsndfile's reason in `error` when it cannot read it.
std::optional<ExportAudioClip> decodeDevice(QIODevice& device, const QString& nameForErrors,
                                            const CancellationToken& cancellation, QString& error) {
    // Failure comes back as a missing reader with error text, not as an exception, so callers can
    // still fall back to ffmpeg.
    SndfileReader::Opening opening = SndfileReader::open(device, nameForErrors, kMaxSeconds);
    if (!opening.reader) {
        error = opening.error;
        return std::nullopt;
    }
    return decodeStream(*opening.reader, cancellation);
}

std::optional<ExportAudioClip> decodeFileAt(const QString& path, const QString& nameForErrors,
                                            const CancellationToken& cancellation, QString& error) {
    QFile file(path);
    // Failing to open is an IoError, while unreadable content returns nothing so the caller can
    // try ffmpeg.
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("Could not read audio file \"%1\": %2").arg(nameForErrors, file.errorString()));
    return decodeDevice(file, nameForErrors, cancellation, error);
}

QTemporaryDir makeWorkFolder(const QString& nameForErrors) {
    // QTemporaryDir replaces the XXXXXX with unique characters.
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("orvanta_linked_audio_XXXXXX")));
    if (!folder.isValid())
        throw IoError(QStringLiteral("Could not decode audio file \"%1\": no temporary folder: %2")
                          .arg(nameForErrors, folder.errorString()));
    return folder;
}

// ffmpeg decodes into a WAV file in a temporary folder (removed on every path), which
// libsndfile then reads like any other file.
ExportAudioClip decodeWithFfmpeg(const FfmpegAudioFileConverter& ffmpeg, const QString& inputPath,
                                 const QString& nameForErrors, const CancellationToken& cancellation = {}) {
    const QTemporaryDir folder = makeWorkFolder(nameForErrors);
    const QString wavPath = folder.filePath(QStringLiteral("decoded.wav"));
    ffmpeg.convertToWav(inputPath, wavPath, nameForErrors, cancellation);
    QString error;
    std::optional<ExportAudioClip> clip = decodeFileAt(wavPath, nameForErrors, cancellation, error);
    // ffmpeg produced a WAV that libsndfile still cannot read, so the libsndfile reason is
    // reported.
    if (!clip) throw FormatError(QStringLiteral("Could not decode audio file \"%1\": %2").arg(nameForErrors, error));
    return std::move(*clip);
}

[[noreturn]] void throwUnsupported(const QString& nameForErrors, const QString& reason) {
    throw FormatError(QStringLiteral("Could not decode audio file \"%1\": %2").arg(nameForErrors, reason));
}

}  // namespace

AudioFileDecoder::AudioFileDecoder(QString ffmpegProgram) : ffmpegProgram_(std::move(ffmpegProgram)) {}

ExportAudioClip AudioFileDecoder::decodeFile(const QString& path, const CancellationToken& cancellation) const {
    cancellation.throwIfCancelled();
    if (!isRegularFile(path)) throw IoError(QStringLiteral("Audio file not found: %1").arg(path));
    QString error;
    // libsndfile goes first; error keeps its reason for the message if ffmpeg is not available.
    if (std::optional<ExportAudioClip> clip = decodeFileAt(path, path, cancellation, error)) return std::move(*clip);
    const FfmpegAudioFileConverter ffmpeg(ffmpegProgram_);
    if (!ffmpeg.isAvailable()) throwUnsupported(path, error);
    return decodeWithFfmpeg(ffmpeg, path, path, cancellation);
}

ExportAudioClip AudioFileDecoder::decodeBytes(const QByteArray& bytes, const QString& nameForErrors) const {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QString error;
    if (std::optional<ExportAudioClip> clip = decodeDevice(buffer, nameForErrors, {}, error)) return std::move(*clip);
    const FfmpegAudioFileConverter ffmpeg(ffmpegProgram_);
    // Empty input is never handed to ffmpeg; the libsndfile reason is reported instead.
    if (!ffmpeg.isAvailable() || bytes.isEmpty()) throwUnsupported(nameForErrors, error);

    const QTemporaryDir folder = makeWorkFolder(nameForErrors);
    const QString inputPath = folder.filePath(QStringLiteral("input"));
    QFile input(inputPath);
    // ffmpeg takes a path, so the bytes are written to a file first; a short write or a failed
    // flush is an IoError.
    if (!input.open(QIODevice::WriteOnly) || input.write(bytes) != bytes.size() || !input.flush())
        throw IoError(QStringLiteral("Could not decode audio file \"%1\": %2").arg(nameForErrors, input.errorString()));
    // Closed before ffmpeg opens it, so every byte is on disk.
    input.close();
    // No cancellation token exists here, so the default one is used.
    return decodeWithFfmpeg(ffmpeg, inputPath, nameForErrors);
}

}  // namespace orvanta
