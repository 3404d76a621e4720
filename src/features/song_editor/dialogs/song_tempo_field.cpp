/*
 * Implements the tempo control's rules on top of the shared integer-field helpers, keeping every
 * result within 20..320.
 */
#include "features/song_editor/dialogs/song_tempo_field.h"

#include "core/validation/int_field_check.h"

#include <algorithm>
#include <cmath>

namespace orvanta::song_tempo_field {

std::optional<int> reportedTempo(const QString& text) { return intFieldValue(text, minimum, maximum); }

std::optional<QString> check(const QString& text) {
    return validateIntField(text, QStringLiteral("BPM"), minimum, maximum);
}

int steppedTempo(int current, int step) {
    // In 64 bits, so a current tempo far outside the range cannot overflow.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(current) + step, minimum, maximum));
}

int sliderTempo(double value) {
    // NaN is mapped to the minimum before clamping. Otherwise, 127.5 rounds to 128 and 400 clamps
    // to 320.
    if (std::isnan(value)) return minimum;
    return static_cast<int>(std::clamp(std::round(value), double(minimum), double(maximum)));
}

}  // namespace orvanta::song_tempo_field
