#pragma once

#include <QString>

namespace orvanta {

// The two forms of the application, fixed once at start-up: the shells, the routes and a few
// services differ between them.
enum class AppVariant { mobile, desktop };

// "AppVariant.mobile" or "AppVariant.desktop".
inline QString appVariantText(AppVariant variant) {
    return variant == AppVariant::mobile ? QStringLiteral("AppVariant.mobile") : QStringLiteral("AppVariant.desktop");
}

}  // namespace orvanta
