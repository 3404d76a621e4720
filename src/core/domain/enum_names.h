#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace orvanta {

// Every enum that is stored (database, JSON, preferences, backup) specialises this with its type name
// and the stored names of its values in declaration order:
//
//   template <> struct EnumNames<AccentLevel> {
//       static constexpr std::string_view typeName = "AccentLevel";
//       static constexpr std::array<std::string_view, 4> names{"high", "normal", "low", "mute"};
//   };
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::typeName;
    EnumNames<E>::names;
};

[[noreturn]] void throwUnknownEnumName(QStringView name);

// The stored name of a value ("drumKit").
template <NamedEnum E>
QString enumName(E value) {
    const auto index = static_cast<std::size_t>(value);
    if (index >= EnumNames<E>::names.size()) return QString::number(index);
    const std::string_view name = EnumNames<E>::names[index];
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The value stored under NAME; an unknown name raises ArgumentError "No enum value with that name".
template <NamedEnum E>
E enumFromName(QStringView name) {
    const auto& names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (name == QLatin1String(names[i].data(), static_cast<qsizetype>(names[i].size())))
            return static_cast<E>(i);
    }
    throwUnknownEnumName(name);
}

// The text form for logs and messages ("AccentLevel.high").
template <NamedEnum E>
QString enumText(E value) {
    const std::string_view type = EnumNames<E>::typeName;
    return QString::fromLatin1(type.data(), static_cast<qsizetype>(type.size())) + QLatin1Char('.') +
           enumName(value);
}

// All values in declaration (index) order.
template <NamedEnum E>
constexpr auto enumValues() {
    std::array<E, EnumNames<E>::names.size()> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<E>(i);
    return values;
}

}  // namespace orvanta
