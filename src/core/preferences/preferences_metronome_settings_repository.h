#pragma once

#include "core/preferences/json_preferences_store.h"
#include "core/preferences/metronome_settings_repository.h"

#include <memory>

namespace orvanta {

// The metronome settings under the twelve "metronome_" keys of the preferences store.
// Holds nothing but the shared store.
class PreferencesMetronomeSettingsRepository final : public MetronomeSettingsRepository {
public:
    explicit PreferencesMetronomeSettingsRepository(std::shared_ptr<JsonPreferencesStore> store);

    // Fails on a value of the wrong type (FormatError), an unknown enum name (ArgumentError) or an
    // accent text that is not a JSON array of names; a value outside its domain is clamped into it
    // with a WARNING.
    QCoro::Task<MetronomeScreenState> load() override;
    QCoro::Task<void> save(MetronomeScreenState state) override;

private:
    std::shared_ptr<JsonPreferencesStore> store_;
};

// The accent list as a compact JSON array of names, ["high","normal"], and back.
QString encodeStoredAccentPattern(const std::vector<AccentLevel>& accents);
std::vector<AccentLevel> decodeStoredAccentPattern(const QString& text);

}  // namespace orvanta
