/*
 * Reads a committed minutes or seconds text as a number from 0 to 59.
 */
#include "features/metronome/metronome_duration_field.h"

#include <algorithm>

namespace orvanta {

int MetronomeDurationField::parse(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // Examples: " +7" gives 7, "-3" gives 0, "75" gives 59, and both "1e" and a lone "+" give 0.
    if (i < trimmed.size() && (trimmed[i] == u'+' || trimmed[i] == u'-')) negative = trimmed[i++] == u'-';
    if (i == trimmed.size()) return 0;
    long long value = 0;
    for (; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c < u'0' || c > u'9') return 0;
        // Saturating: only whether the number exceeds the range matters.
        value = std::min<long long>(value * 10 + (c.unicode() - u'0'), maxValue + 1);
    }
    if (negative) return 0;
    return static_cast<int>(std::clamp<long long>(value, 0, maxValue));
}

}  // namespace orvanta
