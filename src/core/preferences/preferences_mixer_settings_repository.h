#pragma once

#include "core/preferences/json_preferences_store.h"
#include "core/preferences/mixer_settings_repository.h"

#include <memory>

namespace orvanta {

// The mixer volumes under the four "mixer_" keys of the preferences store.
class PreferencesMixerSettingsRepository final : public MixerSettingsRepository {
public:
    explicit PreferencesMixerSettingsRepository(std::shared_ptr<JsonPreferencesStore> store);

    // A value of the wrong type fails the load; a volume outside 0..100 is clamped with a WARNING.
    QCoro::Task<AudioMixerState> load() override;
    QCoro::Task<void> save(AudioMixerState state) override;

private:
    std::shared_ptr<JsonPreferencesStore> store_;
};

}  // namespace orvanta
