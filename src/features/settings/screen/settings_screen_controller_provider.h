#pragma once

#include "app/registry/provider.h"
#include "features/settings/settings_screen_controller.h"

namespace orvanta {

// The settings screen's backup controller, made on first read and kept for the registry's life,
// so its last message outlives the page.
extern const Provider<SettingsScreenController> settingsScreenControllerProvider;

}  // namespace orvanta
