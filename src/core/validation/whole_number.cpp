/*
 * Parses a signed decimal integer digit by digit without overflowing. Once the next digit would
 * pass the long long maximum, the remaining characters are only checked for being digits, and the
 * result saturates to the matching extreme.
 */
#include "core/validation/whole_number.h"

#include <limits>

namespace orvanta {

std::optional<long long> parseWholeNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (!trimmed.isEmpty() && (trimmed[0] == u'-' || trimmed[0] == u'+')) {
        negative = trimmed[0] == u'-';
        at = 1;
    }
    // This rejects both empty text and a bare sign.
    if (at >= trimmed.size()) return std::nullopt;
    constexpr long long limit = std::numeric_limits<long long>::max();
    long long value = 0;
    bool saturated = false;
    for (; at < trimmed.size(); ++at) {
        const QChar c = trimmed[at];
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = c.unicode() - u'0';
        // The test runs before multiplying, so value * 10 + digit stays in range. For example,
        // 922337203685477580 followed by 8 saturates, while followed by 7 it gives exactly the
        // maximum.
        if (saturated || value > (limit - digit) / 10) {
            saturated = true;
            continue;
        }
        value = value * 10 + digit;
    }
    // A saturated negative returns the long long minimum.
    if (saturated) return negative ? std::numeric_limits<long long>::min() : limit;
    return negative ? -value : value;
}

}  // namespace orvanta
