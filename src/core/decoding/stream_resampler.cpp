#include "core/decoding/stream_resampler.h"

#include "core/errors/orvanta_error.h"

#include <soxr.h>

#include <cmath>

namespace orvanta {
namespace {

// Output room per libsoxr call beyond what the input makes: the filter's delay comes out in
// pieces of this size at the end.
constexpr std::size_t kSpareFrames = 1 << 12;

// One thread: libsoxr's OpenMP channel threads (0) come as a team of every core per call, whose
// spinning on a busy machine made a 4-minute file take 18 s instead of 0.3 s; the decoder
// overlaps resampling with decoding instead, and the export decodes files side by side.
constexpr unsigned kResamplerThreads = 1;

[[noreturn]] void throwResamplingFailed(soxr_error_t error) {
    throw FormatError(QStringLiteral("Resampling failed: %1").arg(QString::fromUtf8(error)));
}

}  // namespace

void StreamResampler::Deleter::operator()(soxr* resampler) const { soxr_delete(resampler); }

StreamResampler::StreamResampler(int inputRate, int outputRate, int channelCount, CancellationToken cancellation)
    : cancellation_(std::move(cancellation)) {
    if (inputRate <= 0) throw ArgumentError("inputRate", "must be greater than zero", inputRate);
    if (outputRate <= 0) throw ArgumentError("outputRate", "must be greater than zero", outputRate);
    if (channelCount <= 0) throw ArgumentError("channelCount", "must be greater than zero", channelCount);
    ratio_ = static_cast<double>(outputRate) / inputRate;
    channels_ = static_cast<std::size_t>(channelCount);
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(kResamplerThreads);
    soxr_error_t error = nullptr;
    resampler_.reset(soxr_create(inputRate, outputRate, static_cast<unsigned>(channelCount), &error, &io, &quality,
                                 &runtime));
    if (error || !resampler_) throwResamplingFailed(error);
}

StreamResampler::~StreamResampler() = default;

std::size_t StreamResampler::process(const float* input, std::size_t frames, bool flush, std::vector<float>& output,
                                     std::size_t& made) {
    // Room for what this input completes plus what the filter still holds; libsoxr takes no more
    // input than the room can take the output of.
    std::size_t room = static_cast<std::size_t>(std::ceil(static_cast<double>(frames) * ratio_)) + kSpareFrames;
    const std::size_t filled = output.size();
    // Within the room reserved in the output while it lasts, so a buffer reserved for the whole
    // result is never moved.
    const std::size_t reserved = (output.capacity() - filled) / channels_;
    if (reserved > 0 && reserved < room) room = reserved;
    output.resize(filled + room * channels_);
    std::size_t used = 0;
    made = 0;
    const soxr_error_t error =
        flush ? soxr_process(resampler_.get(), nullptr, 0, nullptr, output.data() + filled, room, &made)
              : soxr_process(resampler_.get(), input, frames, &used, output.data() + filled, room, &made);
    output.resize(filled + made * channels_);
    if (error) throwResamplingFailed(error);
    return used;
}

void StreamResampler::push(std::span<const float> input, std::vector<float>& output) {
    const std::size_t frames = input.size() / channels_;
    for (std::size_t consumed = 0; consumed < frames;) {
        cancellation_.throwIfCancelled();
        std::size_t made = 0;
        const std::size_t used = process(input.data() + consumed * channels_, frames - consumed, false, output, made);
        consumed += used;
        if (used == 0 && made == 0) break;  // cannot happen: there is always room for the output
    }
}

void StreamResampler::finish(std::vector<float>& output) {
    for (std::size_t made = 1; made > 0;) process(nullptr, 0, true, output, made);
}

}  // namespace orvanta
