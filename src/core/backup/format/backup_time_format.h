#pragma once

#include <QDateTime>
#include <QString>

namespace orvanta {

// A point in time as a backup writes it: UTC in ISO-8601 extended form with milliseconds,
// such as "2024-05-01T10:00:00.000Z".
QString formatBackupTime(const QDateTime& time);

// Reads an ISO-8601 date and time (with "Z", an offset, or none for local time) as a local
// date-time; anything else is a FormatError naming the key.
QDateTime parseBackupTime(const QString& text, const QString& key);

}  // namespace orvanta
