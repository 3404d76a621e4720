/*
 * Registers a provider that makes a DesktopUrlLauncher, without using the registry it is handed.
 */
#include "app/state/url_launcher_entry.h"

#include "app/registry/registry.h"

namespace orvanta {

const Provider<UrlLauncher> urlLauncherProvider{QStringLiteral("urlLauncherProvider"),
                                                [](Registry&) { return std::make_shared<DesktopUrlLauncher>(); }};

}  // namespace orvanta
