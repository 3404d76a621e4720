/*
 * Turns a form field's text into either an error message or an int. Both functions read the text
 * with parseWholeNumber and apply the same minimum and optional maximum.
 */
#include "core/validation/int_field_check.h"

#include "core/validation/whole_number.h"

#include <limits>

namespace orvanta {

std::optional<QString> validateIntField(const QString& value, const QString& label, int minimum,
                                        std::optional<int> maximum) {
    const std::optional<long long> number = parseWholeNumber(value);
    if (!number) return QStringLiteral("%1 must be a number").arg(label);
    if (*number < minimum) return QStringLiteral("%1 must be at least %2").arg(label).arg(minimum);
    if (maximum && *number > *maximum) return QStringLiteral("%1 must be at most %2").arg(label).arg(*maximum);
    return std::nullopt;
}

std::optional<int> intFieldValue(const QString& value, int minimum, std::optional<int> maximum) {
    const std::optional<long long> number = parseWholeNumber(value);
    if (!number || *number < minimum) return std::nullopt;
    // Without a maximum, the int range caps the value. For example, "3000000000" passes
    // validateIntField with no maximum, yet it gives none here.
    const long long upper = maximum ? *maximum : std::numeric_limits<int>::max();
    if (*number > upper) return std::nullopt;
    return static_cast<int>(*number);
}

}  // namespace orvanta
