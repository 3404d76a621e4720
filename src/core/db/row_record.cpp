/*
 * Implements the strict column readers behind readRow, the epoch-second conversion used for
 * date-time columns, and the debug text of a companion. Each reader rejects a missing or null
 * value before checking the storage class, so a null never shows up as a type mismatch. Every
 * fault reads "<table>.<column> <what>.", for example "setlists.title must not be null."
 */
#include "core/db/row_record.h"

#include "core/errors/orvanta_error.h"

namespace orvanta {

namespace {

[[noreturn]] void fail(const TableSpec& table, const ColumnSpec& column, const QString& what) {
    throw FormatError(QStringLiteral("%1.%2 %3.").arg(table.sqlName, column.sqlName, what));
}

// A null pointer means the result row has no such column; both that and a stored SQL null count as
// absent, so the nullable readers give nullopt for either.
bool isAbsent(const SqlValue* value) { return value == nullptr || isNull(*value); }

void requirePresent(const TableSpec& table, const ColumnSpec& column, const SqlValue* value) {
    if (isAbsent(value)) fail(table, column, QStringLiteral("must not be null"));
}

// The case numbers follow the order of SqlValue's alternatives: null, 64-bit integer, double,
// text, and then a byte array, which is shown only by its length.
QString sqlValueText(const SqlValue& value) {
    switch (value.index()) {
    case 0: return QStringLiteral("null");
    case 1: return QString::number(std::get<std::int64_t>(value));
    case 2: return QString::number(std::get<double>(value));
    case 3: return QLatin1Char('\'') + std::get<QString>(value) + QLatin1Char('\'');
    default: return QStringLiteral("<%1 bytes>").arg(std::get<QByteArray>(value).size());
    }
}

}  // namespace

namespace column_read {

QString text(const TableSpec& table, const ColumnSpec& column, const SqlValue* value) {
    requirePresent(table, column, value);
    // No conversion is tried, so a double or a blob in a text column fails and names the class it
    // found.
    if (const auto* text = std::get_if<QString>(value)) return *text;
    fail(table, column, QStringLiteral("must be text, found ") + storageClassName(*value));
}

std::optional<QString> nullableText(const TableSpec& table, const ColumnSpec& column, const SqlValue* value) {
    if (isAbsent(value)) return std::nullopt;
    // A present value still goes through the strict reader, so a nullable column that holds the
    // wrong class fails instead of reading as null.
    return text(table, column, value);
}

std::int64_t integer(const TableSpec& table, const ColumnSpec& column, const SqlValue* value) {
    requirePresent(table, column, value);
    if (const auto* number = std::get_if<std::int64_t>(value)) return *number;
    fail(table, column, QStringLiteral("must be an integer, found ") + storageClassName(*value));
}

std::optional<std::int64_t> nullableInteger(const TableSpec& table, const ColumnSpec& column, const SqlValue* value) {
    if (isAbsent(value)) return std::nullopt;
    return integer(table, column, value);
}

void requireIntegerInRange(const TableSpec& table, const ColumnSpec& column, std::int64_t value, std::int64_t min,
                           std::int64_t max) {
    if (value >= min && value <= max) return;
    fail(table, column, QStringLiteral("must be an integer between %1 and %2").arg(min).arg(max));
}

}  // namespace column_read

std::int64_t toEpochSeconds(const QDateTime& time) {
    const std::int64_t ms = time.toMSecsSinceEpoch();
    // Rounds toward negative infinity, not toward zero: 1500 ms gives 1, while -1500 ms gives
    // -((1500 + 999) / 1000) = -2, not -1.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

QDateTime fromEpochSeconds(std::int64_t seconds) { return QDateTime::fromSecsSinceEpoch(seconds); }

// Pairs the companion's values with the table's columns by position, so values() must hold one
// entry per column, in column order; the rowid comes after the columns.
QString companionText(const TableCompanion& companion, const char* companionName) {
    QStringList parts;
    const auto& columns = companion.table().columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& value = companion.values()[i];
        parts << columns[i].fieldName + QStringLiteral(": ") +
                     (value ? QStringLiteral("Value(") + sqlValueText(*value) + QLatin1Char(')')
                            : QStringLiteral("Value.absent()"));
    }
    parts << (companion.rowid ? QStringLiteral("rowid: Value(%1)").arg(*companion.rowid)
                              : QStringLiteral("rowid: Value.absent()"));
    return QString::fromLatin1(companionName) + QLatin1Char('(') + parts.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

}  // namespace orvanta
