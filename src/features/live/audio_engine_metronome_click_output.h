#pragma once

#include "core/audio/i_audio_engine.h"
#include "core/click/metronome_click_output.h"

#include <functional>
#include <optional>

namespace orvanta {

// The live transport's click output: each pulse plays through the audio engine at the pulse's due time
// on the output clock, so a UI loop that runs a little late does not move the click. Errors of the
// audio engine are not caught here; they reach the click engine's pulse handling.
class AudioEngineMetronomeClickOutput final : public MetronomeClickOutput {
public:
    using PulseTime = std::function<std::optional<AudioClockTime>()>;

    AudioEngineMetronomeClickOutput(IAudioEngine& engine, PulseTime pulseTime)
        : engine_(engine), pulseTime_(std::move(pulseTime)) {}

    void playHighBeat() override { engine_.playClick(AccentLevel::high, pulseTime_()); }
    void playNormalBeat() override { engine_.playClick(AccentLevel::normal, pulseTime_()); }
    void playLowBeat() override { engine_.playClick(AccentLevel::low, pulseTime_()); }
    void playSubdivisionPulse() override { engine_.playSubdivisionClick(pulseTime_()); }

private:
    IAudioEngine& engine_;
    PulseTime pulseTime_;
};

}  // namespace orvanta
