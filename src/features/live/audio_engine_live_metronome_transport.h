#pragma once

#include "core/audio/i_audio_engine.h"
#include "core/click/metronome_click_engine.h"
#include "core/click/metronome_scheduler.h"
#include "features/live/audio_engine_metronome_click_output.h"
#include "features/live/audio_engine_run_clock.h"
#include "features/live/live_metronome_transport.h"

#include <cstdint>
#include <memory>

namespace orvanta {

// The live transport over the audio engine: initialises the engine on its first start, loads and
// selects the click sound set, sets the master volume and runs its own click engine, whose run clock
// follows the engine's output clock and whose clicks play at their pulses' due times.
class AudioEngineLiveMetronomeTransport final : public LiveMetronomeTransport {
public:
    // Without a scheduler the click engine uses its precision scheduler.
    explicit AudioEngineLiveMetronomeTransport(std::shared_ptr<IAudioEngine> audioEngine,
                                               std::shared_ptr<MetronomeScheduler> scheduler = nullptr);
    ~AudioEngineLiveMetronomeTransport() override;

    QCoro::Task<void> start(LiveMetronomeTransportConfig config, TickCallback onTick,
                            std::optional<std::vector<MetronomeClickEngineConfig>> beatmapSequence =
                                std::nullopt) override;
    void stop() override;
    bool isRunning() const override { return clickEngine_.isRunning(); }
    QCoro::Task<void> stopAllAudio() override;
    void retune(const MetronomeClickEngineConfig& config,
                std::optional<std::vector<MetronomeClickEngineConfig>> beatmapSequence = std::nullopt) override;
    std::optional<AudioClockTime> currentPulseTime() const override;

    // Clicks left silent because their pulse came too late to land on its frame.
    std::uint64_t skippedClickCount() const { return output_->skippedClicks(); }

private:
    std::shared_ptr<IAudioEngine> audioEngine_;
    std::shared_ptr<AudioEngineRunClock> runClock_;
    std::shared_ptr<AudioEngineMetronomeClickOutput> output_;
    MetronomeClickEngine clickEngine_;
    bool hasInitializedAudioEngine_ = false;
    // Counts stops; a start whose awaits saw a stop gives up instead of starting the click.
    std::uint64_t stopCount_ = 0;
};

}  // namespace orvanta
