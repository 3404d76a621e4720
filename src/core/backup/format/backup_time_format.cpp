#include "core/backup/format/backup_time_format.h"

#include "core/errors/orvanta_error.h"

#include <QRegularExpression>

namespace orvanta {

QString formatBackupTime(const QDateTime& time) {
    // QDateTime holds milliseconds at most, so the microsecond digits never appear.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

QDateTime parseBackupTime(const QString& text, const QString& key) {
    // Qt's ISO parser is lenient about a few forms (such as a missing "T"); require the extended form.
    static const QRegularExpression extendedForm(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}(:\\d{2}(\\.\\d{1,9})?)?(Z|[+-]\\d{2}:?\\d{2})?$"));
    QDateTime parsed;
    if (extendedForm.match(text).hasMatch()) {
        QString normalized = text;
        // Qt keeps three fraction digits; cut longer fractions to milliseconds.
        static const QRegularExpression longFraction(QStringLiteral("(\\.\\d{3})\\d+"));
        normalized.replace(longFraction, QStringLiteral("\\1"));
        parsed = QDateTime::fromString(normalized, Qt::ISODateWithMs);
    }
    if (!parsed.isValid())
        throw FormatError(QStringLiteral("%1 must be an ISO-8601 date and time.").arg(key));
    return parsed.toLocalTime();
}

}  // namespace orvanta
