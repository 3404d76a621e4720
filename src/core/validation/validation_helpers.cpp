/*
 * Implements the shared checks. Each returns quietly when the value passes and otherwise throws an
 * ArgumentError carrying the field name, a message and the offending value. Bounds are inclusive
 * and numbers are widened to long long. durationText formats microsecond durations as decimal
 * seconds for error values.
 */
#include "core/validation/validation_helpers.h"

#include "core/errors/orvanta_error.h"

#include <algorithm>

namespace orvanta {

bool ValidationHelpers::isAllowedBeatUnit(int value) {
    return std::find(allowedBeatUnits.begin(), allowedBeatUnits.end(), value) != allowedBeatUnits.end();
}

void ValidationHelpers::requireInRange(const QString& name, long long min, long long max, long long value) {
    if (value >= min && value <= max) return;
    throw ArgumentError(name, QStringLiteral("%1 must be between %2 and %3.").arg(name).arg(min).arg(max), value);
}

void ValidationHelpers::requireMinimum(const QString& name, long long min, long long value,
                                       const std::optional<QString>& message) {
    if (value >= min) return;
    throw ArgumentError(name, message.value_or(QStringLiteral("%1 must be greater than or equal to %2.").arg(name).arg(min)),
                        value);
}

void ValidationHelpers::requireText(const QString& name, const QString& message, const std::optional<QString>& value) {
    // A missing value and a blank one fail alike; the error then shows the text "null" as its
    // value.
    if (value && !value->trimmed().isEmpty()) return;
    throw ArgumentError(name, message, value ? *value : QStringLiteral("null"));
}

void ValidationHelpers::requireBeatUnit(int value, const QString& name) {
    if (isAllowedBeatUnit(value)) return;
    throw ArgumentError(name, QStringLiteral("Beat unit must be one of [1, 2, 4, 8, 16, 32]."), value);
}

QString ValidationHelpers::durationText(std::chrono::microseconds duration) {
    const long long micros = duration.count();
    // Integer division truncates toward zero, so the whole part of -0.25 s is "0"; the sign is
    // restored below.
    QString text = QString::number(micros / 1'000'000);
    long long fraction = micros % 1'000'000;
    if (fraction != 0) {
        // For durations between -1 s and 0, the whole part lost its sign. For example, -250000 µs
        // gives "-0.25 s", while -1500000 µs already reads "-1" and gives "-1.5 s".
        if (fraction < 0) {
            fraction = -fraction;
            if (micros > -1'000'000) text = QStringLiteral("-0");
        }
        // The fraction is padded to six digits and trailing zeros are dropped. For example, 1500
        // µs gives "001500", then "0015", so the result is "0.0015 s".
        QString digits = QStringLiteral("%1").arg(fraction, 6, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return text + QStringLiteral(" s");
}

}  // namespace orvanta
