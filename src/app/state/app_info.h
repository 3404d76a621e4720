#pragma once

#include "app/registry/provider.h"

#include <QString>

namespace orvanta {

// What the application says about itself (the about section, the update check).
struct AppInfo {
    QString version;       // "0.1.0"
    int buildNumber = 0;
    QString homePageUrl;
    QString updateManifestUrl;

    // The values the build was configured with.
    static AppInfo fromBuild();
    friend bool operator==(const AppInfo&, const AppInfo&) = default;
};

extern const Provider<AppInfo> appInfoProvider;

}  // namespace orvanta
