/*
 * Field edits, column views and the pre-write integrity check for companions. with and without
 * copy the whole companion and change one slot found by field name. toColumns and presentMask read
 * the same presence flags. requireIntegrity turns integrityCheck's failures into one FormatError.
 */
#include "core/db/table_companion.h"

#include "core/errors/orvanta_error.h"

#include <QStringList>

namespace orvanta {

// Linear search over the spec's columns by field name. An unknown name throws ArgumentError naming
// the table, so with and without never return a changed copy for a bad name.
std::size_t TableCompanion::indexOfField(QStringView fieldName) const {
    for (std::size_t i = 0; i < table_->columns.size(); ++i)
        if (table_->columns[i].fieldName == fieldName) return i;
    throw ArgumentError(QStringLiteral("fieldName"), QStringLiteral("No such field in ") + table_->sqlName,
                        fieldName.toString());
}

TableCompanion TableCompanion::without(QStringView fieldName) const {
    TableCompanion copy = *this;
    // reset makes the slot absent, not SQL NULL; an explicit null goes through with and an SqlNull
    // value.
    copy.values_[indexOfField(fieldName)].reset();
    return copy;
}

TableCompanion TableCompanion::with(QStringView fieldName, SqlValue value) const {
    TableCompanion copy = *this;
    copy.values_[indexOfField(fieldName)] = std::move(value);
    return copy;
}

std::vector<std::pair<const ColumnSpec*, SqlValue>> TableCompanion::toColumns() const {
    std::vector<std::pair<const ColumnSpec*, SqlValue>> columns;
    columns.reserve(values_.size());
    for (std::size_t i = 0; i < values_.size(); ++i)
        if (values_[i]) columns.emplace_back(&table_->columns[i], *values_[i]);
    return columns;
}

// Example: with columns 0 and 2 present, the mask is binary 101, which is 5.
std::uint64_t TableCompanion::presentMask() const {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < values_.size(); ++i)
        if (values_[i]) mask |= std::uint64_t{1} << i;
    return mask;
}

QString IntegrityFailure::reason() const {
    return kind == IntegrityFailureKind::missing ? QStringLiteral("must be given when inserting")
                                                 : QStringLiteral("must not be null");
}

// A present null fails only on a non-nullable column. An absent column fails only when inserting
// and the column is requiredOnInsert, so an update may leave any column out.
std::vector<IntegrityFailure> integrityCheck(const TableCompanion& companion, bool inserting) {
    std::vector<IntegrityFailure> failures;
    const auto& columns = companion.table().columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ColumnSpec& column = columns[i];
        const auto& value = companion.values()[i];
        if (value) {
            if (!column.nullable && isNull(*value))
                failures.push_back({column.fieldName, IntegrityFailureKind::nullNotAllowed});
        } else if (inserting && column.requiredOnInsert()) {
            failures.push_back({column.fieldName, IntegrityFailureKind::missing});
        }
    }
    return failures;
}

void requireIntegrity(const TableCompanion& companion, bool inserting) {
    const auto failures = integrityCheck(companion, inserting);
    if (failures.empty()) return;
    // Example: a missing id and a null title give "Invalid data for <table>: id: must be given
    // when inserting; title: must not be null."
    QStringList parts;
    for (const auto& failure : failures) parts << failure.fieldName + QStringLiteral(": ") + failure.reason();
    throw FormatError(QStringLiteral("Invalid data for %1: %2.").arg(companion.table().sqlName,
                                                                      parts.join(QStringLiteral("; "))));
}

}  // namespace orvanta
