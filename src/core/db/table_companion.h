#pragma once

#include "core/db/sql_value.h"
#include "core/db/table_schema.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orvanta {

// The write record of one table: for each column in column order, absent (the write leaves the column
// alone) or present with a value (SQL NULL allowed). Every insert and upsert goes through one.
// The typed companions (SongsCompanion, ...) are made from row records by Companion<Row>::insert.
class TableCompanion {
public:
    TableCompanion(const TableSpec& table, std::vector<std::optional<SqlValue>> values)
        : table_(&table), values_(std::move(values)) {}

    const TableSpec& table() const { return *table_; }
    const std::vector<std::optional<SqlValue>>& values() const { return values_; }

    // The same companion with one column (by field name) left absent.
    TableCompanion without(QStringView fieldName) const;
    // The same companion with one column (by field name) present with a value.
    TableCompanion with(QStringView fieldName, SqlValue value) const;

    // Present columns in column order: (column, bound value). rowid never appears.
    std::vector<std::pair<const ColumnSpec*, SqlValue>> toColumns() const;
    // Bit i set when column i is present; statements are shared between companions of one shape.
    std::uint64_t presentMask() const;

    // Always absent in the companions the system builds.
    std::optional<std::int64_t> rowid;

private:
    std::size_t indexOfField(QStringView fieldName) const;

    const TableSpec* table_;
    std::vector<std::optional<SqlValue>> values_;
};

enum class IntegrityFailureKind { missing, nullNotAllowed };

struct IntegrityFailure {
    QString fieldName;
    IntegrityFailureKind kind;
    QString reason() const;
    friend bool operator==(const IntegrityFailure&, const IntegrityFailure&) = default;
};

// Checks a companion against its table before it is written: a required column absent from an insert
// is missing; a NOT NULL column given null is not allowed. At most one failure per column, in column order.
std::vector<IntegrityFailure> integrityCheck(const TableCompanion& companion, bool inserting);

// Throws FormatError "Invalid data for <table>: <field>: <reason>; ..." when the check fails.
void requireIntegrity(const TableCompanion& companion, bool inserting);

}  // namespace orvanta
