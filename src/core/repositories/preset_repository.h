#pragma once

#include "core/async/stream.h"
#include "core/domain/metronome_preset.h"

#include <QCoro/QCoroTask>

#include <vector>

namespace orvanta {

// The rest of the system's only door to the stored metronome presets.
class PresetRepository {
public:
    virtual ~PresetRepository() = default;
    // By name (byte order), then by id.
    virtual QCoro::Task<std::vector<MetronomePreset>> getAllPresets() = 0;
    virtual Stream<std::vector<MetronomePreset>> watchAllPresets() = 0;
    // A preset the write validator refuses raises its ArgumentError; nothing is written.
    virtual QCoro::Task<void> savePreset(MetronomePreset preset) = 0;
    virtual QCoro::Task<void> deletePreset(QString id) = 0;
};

}  // namespace orvanta
