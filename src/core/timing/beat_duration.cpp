/*
 * Computes the beat length in floating point, then rounds once. For example, bpm 120 and beatUnit
 * 8 give 60,000,000 / 120 * 0.5 = 250,000 µs.
 */
#include "core/timing/beat_duration.h"

#include "core/errors/orvanta_error.h"

#include <cmath>

namespace orvanta {

std::chrono::microseconds beatDuration(int bpm, int beatUnit) {
    if (bpm < 1) throw ArgumentError(QStringLiteral("bpm"), QStringLiteral("must be at least 1"), bpm);
    if (beatUnit < 1) throw ArgumentError(QStringLiteral("beatUnit"), QStringLiteral("must be at least 1"), beatUnit);
    const double micros = 60'000'000.0 / bpm * (4.0 / beatUnit);
    return std::chrono::microseconds(std::llround(micros));
}

}  // namespace orvanta
