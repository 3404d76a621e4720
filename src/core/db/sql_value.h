#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

namespace orvanta {

// One SQLite value as it crosses the table layer: NULL, INTEGER, REAL, TEXT or BLOB.
using SqlNull = std::monostate;
using SqlValue = std::variant<SqlNull, std::int64_t, double, QString, QByteArray>;
using SqlValues = std::vector<SqlValue>;

inline bool isNull(const SqlValue& value) { return std::holds_alternative<SqlNull>(value); }

// "null", "integer", "real", "text" or "blob": the storage class named in read errors.
QString storageClassName(const SqlValue& value);

}  // namespace orvanta
