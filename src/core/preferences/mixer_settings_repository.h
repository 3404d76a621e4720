#pragma once

#include "core/preferences/audio_mixer_state.h"

#include <QCoro/QCoroTask>

namespace orvanta {

// The four mixer volumes, kept across restarts.
class MixerSettingsRepository {
public:
    virtual ~MixerSettingsRepository() = default;
    // The stored volumes, 80 for each one not stored.
    virtual QCoro::Task<AudioMixerState> load() = 0;
    // Stores all four; completes when they are on disk.
    virtual QCoro::Task<void> save(AudioMixerState state) = 0;
};

}  // namespace orvanta
