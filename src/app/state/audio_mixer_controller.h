#pragma once

#include "app/registry/provider.h"
#include "core/async/save_chain.h"
#include "core/audio/i_audio_engine.h"
#include "core/preferences/audio_mixer_state.h"
#include "core/preferences/mixer_settings_repository.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

namespace orvanta {

// The four mixer volumes: loaded from the preferences during the audio start-up, saved whole after
// every change (one save at a time, in the order of the changes), the metronome level pushed into
// the engine's click volumes at once and the other three handed to the players as factors.
class AudioMixerController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(orvanta::AudioMixerState state READ state NOTIFY stateChanged)

public:
    AudioMixerController(std::shared_ptr<IAudioEngine> engine, std::shared_ptr<MixerSettingsRepository> settings,
                         QObject* parent = nullptr);

    const AudioMixerState& state() const { return state_; }

    // Never fails: an unreadable store keeps the current values (WARNING) and still sets the clicks.
    QCoro::Task<void> loadPersistedSettings();

    // Clamp to 0..100, publish, save in the background.
    Q_INVOKABLE void setMetronomeVolumePercent(int percent);
    Q_INVOKABLE void setSongVolumePercent(int percent);
    Q_INVOKABLE void setCueVolumePercent(int percent);
    Q_INVOKABLE void setTransitionVolumePercent(int percent);

    // percent / 100 of the current state.
    Q_INVOKABLE double songVolumeFactor() const;
    Q_INVOKABLE double cueVolumeFactor() const;
    Q_INVOKABLE double transitionVolumeFactor() const;

    // Completes when every save queued so far has ended (the shut-down's flush).
    QCoro::Task<void> drainSaves() { return saves_.drain(); }
    bool hasPendingSaves() const { return !saves_.isIdle(); }

signals:
    void stateChanged();

private:
    void publish(AudioMixerState next);
    void applyMetronomeVolume(int percent);
    void persist();

    std::shared_ptr<IAudioEngine> engine_;
    std::shared_ptr<MixerSettingsRepository> settings_;
    AudioMixerState state_;
    SaveChain saves_;
};

// Registers the mixer's save chain with the shut-down flushes when it is built.
extern const Provider<AudioMixerController> audioMixerControllerProvider;

}  // namespace orvanta
