#pragma once

#include "core/async/cancellation_token.h"

#include <vector>

namespace orvanta {

// Interleaved float samples straight from a decoder, before conversion to the system's format.
struct PcmAudio {
    std::vector<float> samples;
    int sampleRate = 0;
    int channelCount = 0;
    // Speaker position of each channel (libsndfile's SF_CHANNEL_MAP_* values), empty when unknown.
    std::vector<int> channelMap;

    long long frameCount() const {
        return channelCount > 0 ? static_cast<long long>(samples.size()) / channelCount : 0;
    }
};

// More than two channels become stereo: left-side speakers go left, right-side right,
// centre speakers to both at -3 dB, LFE is left out; each side is normalised by the sum of
// its weights so the fold never clips. Mono and stereo are returned unchanged.
PcmAudio foldToStereo(PcmAudio audio);

// Resamples to targetRate with libsoxr (high quality);
// unchanged when the rate already matches. Works through the input in blocks and stops
// between them with CancelledError once the token is cancelled. The output does not depend
// on the block size.
PcmAudio resampleTo(PcmAudio audio, int targetRate, const CancellationToken& cancellation = {});

}  // namespace orvanta
