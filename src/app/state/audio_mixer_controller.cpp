/*
 * Holds the four mixer volumes, publishes each change to QML, queues a save of the whole state
 * after each change, and pushes the metronome level into the engine's four click channels.
 * loadPersistedSettings swaps the defaults for the stored state and then sets the clicks from the
 * resulting state. The setters clamp, publish and enqueue on the SaveChain. The provider registers
 * a drain of that chain with the shut-down flushes through a weak pointer, so the flush list does
 * not keep the controller alive.
 */
#include "app/state/audio_mixer_controller.h"

#include "app/registry/registry.h"
#include "app/state/audio_entries.h"
#include "app/state/library_entries.h"
#include "app/state/shutdown_flushes.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "core/logging/stack_trace.h"

#include <QPointer>

#include <algorithm>

namespace orvanta {

namespace {

const Logger log(QStringLiteral("AudioMixerController"));

int clampPercent(int percent) { return std::clamp(percent, 0, 100); }

// Logs a warning with the error's text and a captured stack trace; the load and save failure paths
// both use it.
void warnWithTrace(const QString& message, std::exception_ptr error) {
    log.log(LogLevel::Warning, message, errorText(error), StackTrace::capture(2));
}

// Takes the repository and the snapshot by value, so the coroutine frame owns them and the save
// can outlive the call to persist.
QCoro::Task<void> saveSnapshot(std::shared_ptr<MixerSettingsRepository> settings, AudioMixerState snapshot) {
    co_await settings->save(snapshot);
}

// If the controller is already gone, this completes at once without draining anything.
QCoro::Task<void> drainMixer(std::weak_ptr<AudioMixerController> weak) {
    if (auto mixer = weak.lock()) co_await mixer->drainSaves();
}

}  // namespace

AudioMixerController::AudioMixerController(std::shared_ptr<IAudioEngine> engine,
                                           std::shared_ptr<MixerSettingsRepository> settings, QObject* parent)
    : QObject(parent), engine_(std::move(engine)), settings_(std::move(settings)) {}

QCoro::Task<void> AudioMixerController::loadPersistedSettings() {
    // Guards against the controller being destroyed while the load is suspended; it is checked
    // after resuming, before any member is touched.
    QPointer<AudioMixerController> self(this);
    // The local copy keeps the repository alive across the suspension even if the controller goes
    // away.
    auto settings = settings_;
    std::exception_ptr failure;
    std::optional<AudioMixerState> loaded;
    // The exception is stored rather than rethrown and is handled only after the self check, so a
    // failed load never escapes this coroutine.
    try {
        loaded = co_await settings->load();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        warnWithTrace(QStringLiteral("Failed to load persisted mixer settings. Using defaults."), failure);
    } else {
        // publish skips the signal when the loaded state equals the current one.
        publish(*loaded);
    }
    // Runs on both paths, so the clicks match state_ even when the load failed; for example, a
    // stored 40 gives 0.4 on each click channel.
    applyMetronomeVolume(state_.metronomeVolumePercent);
}

void AudioMixerController::setMetronomeVolumePercent(int percent) {
    const int clamped = clampPercent(percent);
    // The engine is set before publishing, even when the clamped value equals the current one; for
    // example, 150 becomes 100 and the clicks get 1.0.
    applyMetronomeVolume(clamped);
    publish(state_.copyWith({.metronomeVolumePercent = clamped}));
    // persist runs even when publish found no change, so setting an unchanged value still queues a
    // save.
    persist();
}

void AudioMixerController::setSongVolumePercent(int percent) {
    publish(state_.copyWith({.songVolumePercent = clampPercent(percent)}));
    persist();
}

void AudioMixerController::setCueVolumePercent(int percent) {
    publish(state_.copyWith({.cueVolumePercent = clampPercent(percent)}));
    persist();
}

void AudioMixerController::setTransitionVolumePercent(int percent) {
    publish(state_.copyWith({.transitionVolumePercent = clampPercent(percent)}));
    persist();
}

// Divides by 100.0, so integer percents become fractions; for example, 75 gives 0.75.
double AudioMixerController::songVolumeFactor() const { return state_.songVolumePercent / 100.0; }
double AudioMixerController::cueVolumeFactor() const { return state_.cueVolumePercent / 100.0; }
double AudioMixerController::transitionVolumeFactor() const { return state_.transitionVolumePercent / 100.0; }

void AudioMixerController::publish(AudioMixerState next) {
    // An equal state emits nothing, so setting a repeated value does not notify QML again.
    if (next == state_) return;
    state_ = next;
    emit stateChanged();
}

void AudioMixerController::applyMetronomeVolume(int percent) {
    // Clamped again, so a loaded percent outside 0..100 still gives a volume in 0.0..1.0.
    const double volume = std::clamp(percent / 100.0, 0.0, 1.0);
    for (const auto variant : {ClickSoundVariant::accentHigh, ClickSoundVariant::accentLow, ClickSoundVariant::normal,
                               ClickSoundVariant::subdivision})
        engine_->setClickChannelVolume(variant, volume);
}

void AudioMixerController::persist() {
    // The lambda captures state_ at enqueue time, so each queued save writes the state as it stood
    // after its own change. A failure goes to the warning callback.
    saves_.enqueue([settings = settings_, snapshot = state_] { return saveSnapshot(settings, snapshot); },
                   [](std::exception_ptr error) {
                       warnWithTrace(QStringLiteral("Failed to persist mixer settings."), error);
                   });
}

const Provider<AudioMixerController> audioMixerControllerProvider{
    QStringLiteral("audioMixerControllerProvider"), [](Registry& registry) {
        auto& flushes = registry.read(shutdownFlushesProvider);
        auto mixer = std::make_shared<AudioMixerController>(registry.get(audioEngineProvider),
                                                            registry.get(mixerSettingsRepositoryProvider));
        // The weak capture keeps the flush list from holding the mixer alive; drainMixer does
        // nothing once the mixer is gone.
        flushes.add(QStringLiteral("mixer settings"), [weak = std::weak_ptr(mixer)] { return drainMixer(weak); });
        return mixer;
    }};

}  // namespace orvanta
