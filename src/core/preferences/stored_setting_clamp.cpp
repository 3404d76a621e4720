/*
 * Clamps stored preferences that lie outside their domain back into it, logging one warning per
 * changed value with the key, the stored value and the value used.
 */
#include "core/preferences/stored_setting_clamp.h"

#include "core/validation/validation_helpers.h"

#include <cstdlib>

namespace orvanta {

namespace {

void warnClamped(const Logger& log, const QString& key, std::int64_t stored, std::int64_t used) {
    log.warning(QStringLiteral("Stored preference %1 = %2 is out of range; using %3.").arg(key).arg(stored).arg(used));
}

}  // namespace

std::int64_t clampStoredSetting(const Logger& log, const QString& key, std::int64_t value, std::int64_t min,
                                std::int64_t max) {
    const std::int64_t clamped = value < min ? min : (value > max ? max : value);
    // Only a changed value warns, so an in-range value logs nothing.
    if (clamped != value) warnClamped(log, key, value, clamped);
    return clamped;
}

// Every allowed unit is scanned and the last one at least as close is kept, so a tie goes to the
// later unit in allowedBeatUnits. The differences are taken in long long so no subtraction
// overflows int.
int clampStoredBeatUnit(const Logger& log, const QString& key, int value) {
    if (ValidationHelpers::isAllowedBeatUnit(value)) return value;
    int nearest = ValidationHelpers::allowedBeatUnits.front();
    for (const int unit : ValidationHelpers::allowedBeatUnits)
        if (std::llabs(static_cast<long long>(unit) - value) <= std::llabs(static_cast<long long>(nearest) - value))
            nearest = unit;
    warnClamped(log, key, value, nearest);
    return nearest;
}

}  // namespace orvanta
