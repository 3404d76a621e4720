#pragma once

#include "core/audio/mixer/master_limiter.h"

#include <cstdint>

namespace orvanta::mixer {

// Decoded PCM as the audio thread sees it: a view into a buffer the UI side keeps alive
// until every voice that could read it has ended.
struct PcmView {
    const float* samples = nullptr;
    std::int64_t frames = 0;
    int channels = 1;  // 1 or 2
};

enum class MixerCommandKind : std::uint8_t { play, setPause, seek, stop, setGlobalVolume, setLimiter };

// A request from the UI side to the audio thread. Voice commands name a slot and the
// generation of the voice in it; a command for an older generation is ignored.
struct MixerCommand {
    MixerCommandKind kind = MixerCommandKind::stop;
    bool paused = false;  // play: start paused; setPause: the new state
    bool timed = false;   // frame holds the output frame at which play/setPause/stop takes effect
    std::uint16_t slot = 0;
    std::uint32_t generation = 0;
    std::int64_t frame = 0;  // timed frame, or the seek position in source frames
    float volume = 1.0f;     // play: voice volume; setGlobalVolume: master volume
    bool ignoresMasterVolume = false;  // play: the voice is not scaled by the master volume
    PcmView pcm;
    LimiterCoefficients limiter;
};

enum class MixerEventKind : std::uint8_t { voiceEnded };

// A report from the audio thread to the UI side.
struct MixerEvent {
    MixerEventKind kind = MixerEventKind::voiceEnded;
    std::uint16_t slot = 0;
    std::uint32_t generation = 0;
};

}  // namespace orvanta::mixer
