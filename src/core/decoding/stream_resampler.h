#pragma once

#include "core/async/cancellation_token.h"

#include <memory>
#include <span>
#include <vector>

struct soxr;

namespace orvanta {

// Resamples interleaved float audio with libsoxr (high quality) as it arrives, block by block.
// The output does not depend on how the input is cut into blocks.
class StreamResampler {
public:
    // A cancelled token stops push() with CancelledError.
    StreamResampler(int inputRate, int outputRate, int channelCount, CancellationToken cancellation = {});
    ~StreamResampler();
    StreamResampler(const StreamResampler&) = delete;
    StreamResampler& operator=(const StreamResampler&) = delete;

    // Takes the interleaved frames of `input` and appends the frames they complete to `output`,
    // inside its reserved room while that lasts.
    void push(std::span<const float> input, std::vector<float>& output);
    // Ends the input: appends everything still held back by the filter.
    void finish(std::vector<float>& output);

private:
    struct Deleter {
        void operator()(soxr* resampler) const;
    };
    // Runs one libsoxr call that appends to `output`; returns the input frames it used.
    std::size_t process(const float* input, std::size_t frames, bool flush, std::vector<float>& output,
                        std::size_t& made);

    std::unique_ptr<soxr, Deleter> resampler_;
    double ratio_ = 1;
    std::size_t channels_ = 0;
    CancellationToken cancellation_;
};

}  // namespace orvanta
