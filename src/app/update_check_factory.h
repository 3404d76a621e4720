#pragma once

#include "app/state/app_info.h"
#include "app/update_check.h"

namespace orvanta {

// The start-up's check over the release manifest the build names: a new HTTP client and checker
// for every check. Empty (no check at all) when the build has no manifest address.
UpdateCheckFactory manifestUpdateCheckFactory(const AppInfo& info);

}  // namespace orvanta
