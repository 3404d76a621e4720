#pragma once

#include "core/logging/logger.h"

#include <QString>

#include <cstdint>

namespace orvanta {

// Brings a stored value that lies outside its domain back into it, logging a WARNING that
// names the key, so one bad value neither reaches the click engine nor resets the others.
std::int64_t clampStoredSetting(const Logger& log, const QString& key, std::int64_t value, std::int64_t min,
                                std::int64_t max);

// The same for a beat unit: the nearest allowed unit (the larger one on a tie).
int clampStoredBeatUnit(const Logger& log, const QString& key, int value);

}  // namespace orvanta
