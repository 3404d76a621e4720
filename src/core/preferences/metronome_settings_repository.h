#pragma once

#include "core/preferences/metronome_screen_state.h"

#include <QCoro/QCoroTask>

namespace orvanta {

// The practice metronome's last settings, kept across restarts.
class MetronomeSettingsRepository {
public:
    virtual ~MetronomeSettingsRepository() = default;
    // The stored settings; every missing value comes from MetronomeScreenState::initial(), the tap count is 0.
    virtual QCoro::Task<MetronomeScreenState> load() = 0;
    // Stores every field but the tap count; completes when the values are on disk.
    virtual QCoro::Task<void> save(MetronomeScreenState state) = 0;
};

}  // namespace orvanta
