#pragma once

#include "core/audio/i_audio_engine.h"
#include "core/click/metronome_run_clock.h"

#include <functional>
#include <optional>

namespace orvanta {

// A click-engine run clock that follows the audio output's clock, so that the click's grid is measured
// in the same frames that play it and that play the backing audio.
class AudioEngineRunClock final : public MetronomeRunClock {
public:
    explicit AudioEngineRunClock(std::function<AudioClockTime()> audioNow) : audioNow_(std::move(audioNow)) {}

    void start() override;
    void stop() override;
    void reset() override;
    std::chrono::microseconds elapsed() const override;

    // The output-clock time at which this clock reads `elapsed` (as if started now while stopped).
    AudioClockTime audioTimeAt(std::chrono::microseconds elapsed) const;

private:
    std::function<AudioClockTime()> audioNow_;
    std::chrono::microseconds accumulated_{0};
    std::optional<AudioClockTime> startedAt_;
};

}  // namespace orvanta
