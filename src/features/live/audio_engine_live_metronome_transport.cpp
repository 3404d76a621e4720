/*
 * Starts and stops the live click over the audio engine. The click output asks this transport for
 * the current pulse time, which it works out from the click engine's due time through the run
 * clock onto the engine's output clock. start awaits engine setup and sound loading. A stop
 * counter lets a stop made during those awaits cancel the start.
 */
#include "features/live/audio_engine_live_metronome_transport.h"

#include "core/errors/orvanta_error.h"

namespace orvanta {

AudioEngineLiveMetronomeTransport::AudioEngineLiveMetronomeTransport(std::shared_ptr<IAudioEngine> audioEngine,
                                                                     std::shared_ptr<MetronomeScheduler> scheduler)
    : audioEngine_(std::move(audioEngine)),
      runClock_(std::make_shared<AudioEngineRunClock>([engine = audioEngine_.get()] { return engine->audioClockNow(); })),
      output_(std::make_shared<AudioEngineMetronomeClickOutput>(*audioEngine_, [this] { return currentPulseTime(); })),
      clickEngine_(output_, std::move(scheduler), runClock_) {}

AudioEngineLiveMetronomeTransport::~AudioEngineLiveMetronomeTransport() {
    // The click engine is stopped first, so no further pulses reach the output while the transport
    // is torn down.
    clickEngine_.stop();
}

QCoro::Task<void> AudioEngineLiveMetronomeTransport::start(
    LiveMetronomeTransportConfig config, TickCallback onTick,
    std::optional<std::vector<MetronomeClickEngineConfig>> beatmapSequence) {
    if (clickEngine_.isRunning()) throw StateError(QStringLiteral("Live metronome transport is already running."));
    // The stop count is read before the first await, so any stop made during the awaits shows as a
    // difference.
    const std::uint64_t stops = stopCount_;
    // The engine is initialised once per transport; if initialize throws, the flag stays false and
    // the next start tries again.
    if (!hasInitializedAudioEngine_) {
        co_await audioEngine_->initialize();
        hasInitializedAudioEngine_ = true;
    }
    // A stop during the await ends the start quietly, without an error.
    if (stopCount_ != stops) co_return;
    // Availability is checked on every start, not only after the first initialisation.
    if (!audioEngine_->isInitialized())
        throw StateError(QStringLiteral("Audio engine is not available. Cannot start playback."));
    co_await audioEngine_->loadClickSoundSet(config.clickSoundSet);
    if (stopCount_ != stops) co_return;
    audioEngine_->selectClickSoundSet(config.clickSoundSet);
    // Percent becomes a gain from 0 to 1: 80 gives 0.8.
    audioEngine_->setMasterVolume(config.masterVolumePercent / 100.0);
    clickEngine_.start(MetronomeClickEngineConfig{config.bpm, config.beatsPerBar, config.beatUnit, config.subdivision,
                                                  config.accentPattern},
                       MetronomeClickEngine::StartOptions{std::move(beatmapSequence), std::move(onTick)});
}

void AudioEngineLiveMetronomeTransport::stop() {
    // A stop is counted even when nothing runs, so a start still awaiting sees it.
    ++stopCount_;
    if (clickEngine_.isRunning()) clickEngine_.stop();
}

QCoro::Task<void> AudioEngineLiveMetronomeTransport::stopAllAudio() {
    stop();
    co_await audioEngine_->stop();
}

void AudioEngineLiveMetronomeTransport::retune(const MetronomeClickEngineConfig& config,
                                               std::optional<std::vector<MetronomeClickEngineConfig>> beatmapSequence) {
    clickEngine_.retune(config, std::move(beatmapSequence));
}

std::optional<AudioClockTime> AudioEngineLiveMetronomeTransport::currentPulseTime() const {
    // With no running click there is no pulse time, and the output then plays without one.
    if (!clickEngine_.isRunning()) return std::nullopt;
    return runClock_->audioTimeAt(clickEngine_.currentPulseDueTime());
}

}  // namespace orvanta
