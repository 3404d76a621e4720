#pragma once

#include "app/registry/provider.h"
#include "core/domain/enum_names.h"

namespace orvanta {

// Which shells, layouts and services the application uses; fixed once at start-up.
enum class AppVariant { mobile, desktop };

template <>
struct EnumNames<AppVariant> {
    static constexpr std::string_view typeName = "AppVariant";
    static constexpr std::array<std::string_view, 2> names{"mobile", "desktop"};
};

// Has no build of its own: the start-up (and every test) gives it as an override. Reading it in a
// registry made without one raises UnimplementedError "appVariantProvider must be overridden at root".
extern const Provider<AppVariant> appVariantProvider;

}  // namespace orvanta
