#pragma once

#include <QString>

namespace orvanta {

// The minutes and seconds inputs of the interval rows: what a committed text means and how
// the value is written back.
class MetronomeDurationField {
public:
    static constexpr int maxValue = 59;

    // The trimmed text as an optional sign and digits, clamped to 0..59; anything else is 0.
    // A number beyond the int range clamps like any other large number.
    static int parse(const QString& text);
    static QString minutesText(int minutes) { return QString::number(minutes); }
    static QString secondsText(int seconds) { return QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0')); }
};

}  // namespace orvanta
