/*
 * Declares the preset repository over a PresetDao held by reference, which must outlive the
 * repository. The write validator is copied in and defaults to a value-initialised one.
 */
#pragma once

#include "core/repositories/preset_repository.h"
#include "core/validation/preset_write_validator.h"

namespace orvanta {

class PresetDao;

// The preset repository over the database's preset data-access object.
class SqlitePresetRepository final : public PresetRepository {
public:
    SqlitePresetRepository(PresetDao& dao, PresetWriteValidator validator = {}) : dao_(dao), validator_(validator) {}

    QCoro::Task<std::vector<MetronomePreset>> getAllPresets() override;
    Stream<std::vector<MetronomePreset>> watchAllPresets() override;
    QCoro::Task<void> savePreset(MetronomePreset preset) override;
    QCoro::Task<void> deletePreset(QString id) override;

private:
    PresetDao& dao_;
    PresetWriteValidator validator_;
};

}  // namespace orvanta
