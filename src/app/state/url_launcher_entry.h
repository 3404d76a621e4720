#pragma once

#include "app/registry/provider.h"
#include "core/updates/url_launcher.h"

namespace orvanta {

// Opens web addresses in the system browser (https only); tests replace it with a recording fake.
extern const Provider<UrlLauncher> urlLauncherProvider;

}  // namespace orvanta
