#pragma once

#include "core/audio/i_audio_engine.h"
#include "core/click/metronome_click_output.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace orvanta {

// The live transport's click output: each pulse plays through the audio engine at the pulse's due time
// on the output clock, so a UI loop that runs a little late does not move the click. A pulse whose
// frame has passed by more than one output buffer (after a stall of the UI loop, when the click engine
// fires the overdue pulses at once) is not sounded: the mixer would stack every such click on one
// frame. The click engine still reports it. Errors of the audio engine are not caught here; they reach
// the click engine's pulse handling.
class AudioEngineMetronomeClickOutput final : public MetronomeClickOutput {
public:
    using PulseTime = std::function<std::optional<AudioClockTime>()>;

    // One output buffer, 512 frames at 44.1 kHz, rounded up: how late past the output latency a pulse
    // may still be placed.
    static constexpr std::chrono::microseconds lateAllowance{11'610};

    AudioEngineMetronomeClickOutput(IAudioEngine& engine, PulseTime pulseTime)
        : engine_(engine), pulseTime_(std::move(pulseTime)) {}

    void playHighBeat() override { play(AccentLevel::high); }
    void playNormalBeat() override { play(AccentLevel::normal); }
    void playLowBeat() override { play(AccentLevel::low); }
    void playSubdivisionPulse() override {
        const auto at = pulseTime_();
        if (landsInTime(at)) engine_.playSubdivisionClick(at);
    }

    // Pulses not sounded because they came too late.
    std::uint64_t skippedClicks() const { return skipped_; }

private:
    void play(AccentLevel accent) {
        const auto at = pulseTime_();
        if (landsInTime(at)) engine_.playClick(accent, at);
    }
    bool landsInTime(const std::optional<AudioClockTime>& at) {
        if (!at || engine_.audioClockNow() - *at <= engine_.outputLatency() + lateAllowance) return true;
        ++skipped_;
        return false;
    }

    IAudioEngine& engine_;
    PulseTime pulseTime_;
    std::uint64_t skipped_ = 0;
};

}  // namespace orvanta
