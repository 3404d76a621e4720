#pragma once

#include "core/db/result_row.h"
#include "core/db/sql_value.h"
#include "core/db/table_companion.h"
#include "core/db/table_schema.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace orvanta {

// Every row record specialises RowTraits with its names, its table and its fields in column order:
//
//   template <> struct RowTraits<SetlistRow> {
//       static constexpr const char* recordName = "SetlistRow";
//       static constexpr const char* companionName = "SetlistsCompanion";
//       static const TableSpec& table() { return schema::setlists(); }
//       static constexpr auto fields = std::make_tuple(&SetlistRow::id, &SetlistRow::title, ...);
//   };
//
// From that one list come the strict row reader, the companion, the JSON and text forms and the hash.
template <typename Row>
struct RowTraits;

// Strict readers of one column value: the storage class must match the column type, and a NOT NULL
// column must hold a value. Faults are FormatError naming "<table>.<column>".
namespace column_read {
QString text(const TableSpec& table, const ColumnSpec& column, const SqlValue* value);
std::optional<QString> nullableText(const TableSpec& table, const ColumnSpec& column, const SqlValue* value);
std::int64_t integer(const TableSpec& table, const ColumnSpec& column, const SqlValue* value);
std::optional<std::int64_t> nullableInteger(const TableSpec& table, const ColumnSpec& column, const SqlValue* value);
// A stored integer outside the range of what it is read into fails like a wrong storage class:
// FormatError "<table>.<column> must be an integer between <min> and <max>.".
void requireIntegerInRange(const TableSpec& table, const ColumnSpec& column, std::int64_t value, std::int64_t min,
                           std::int64_t max);
}  // namespace column_read

// Whole seconds since the Unix epoch, the fraction dropped; and back as a local date-time.
std::int64_t toEpochSeconds(const QDateTime& time);
QDateTime fromEpochSeconds(std::int64_t seconds);

namespace row_detail {

template <typename T>
struct FieldType;
template <typename Row, typename T>
struct FieldType<T Row::*> {
    using type = T;
};

template <typename T>
T readField(const TableSpec& table, const ColumnSpec& column, const SqlValue* value) {
    if constexpr (std::is_same_v<T, QString>) {
        return column_read::text(table, column, value);
    } else if constexpr (std::is_same_v<T, std::optional<QString>>) {
        return column_read::nullableText(table, column, value);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return column_read::integer(table, column, value);
    } else if constexpr (std::is_same_v<T, std::optional<std::int64_t>>) {
        return column_read::nullableInteger(table, column, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return column_read::integer(table, column, value) != 0;
    } else if constexpr (std::is_same_v<T, std::optional<bool>>) {
        auto stored = column_read::nullableInteger(table, column, value);
        return stored ? std::optional<bool>(*stored != 0) : std::nullopt;
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return fromEpochSeconds(column_read::integer(table, column, value));
    } else {
        static_assert(sizeof(T) == 0, "unsupported row field type");
    }
}

inline SqlValue toSql(const QString& v) { return v; }
inline SqlValue toSql(std::int64_t v) { return v; }
inline SqlValue toSql(bool v) { return std::int64_t{v ? 1 : 0}; }
inline SqlValue toSql(const QDateTime& v) { return toEpochSeconds(v); }
template <typename T>
SqlValue toSql(const std::optional<T>& v) {
    return v ? toSql(*v) : SqlValue{};
}

inline nlohmann::ordered_json toJsonValue(const QString& v) { return v.toStdString(); }
inline nlohmann::ordered_json toJsonValue(std::int64_t v) { return v; }
inline nlohmann::ordered_json toJsonValue(bool v) { return v; }
inline nlohmann::ordered_json toJsonValue(const QDateTime& v) { return v.toMSecsSinceEpoch(); }
template <typename T>
nlohmann::ordered_json toJsonValue(const std::optional<T>& v) {
    return v ? toJsonValue(*v) : nlohmann::ordered_json();
}

inline QString toText(const QString& v) { return v; }
inline QString toText(std::int64_t v) { return QString::number(v); }
inline QString toText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString toText(const QDateTime& v) { return v.toString(Qt::ISODateWithMs); }
template <typename T>
QString toText(const std::optional<T>& v) {
    return v ? toText(*v) : QStringLiteral("null");
}

inline std::size_t hashOf(const QString& v) { return ::qHash(v); }
inline std::size_t hashOf(std::int64_t v) { return ::qHash(v); }
inline std::size_t hashOf(bool v) { return ::qHash(v); }
inline std::size_t hashOf(const QDateTime& v) { return ::qHash(v.toMSecsSinceEpoch()); }
template <typename T>
std::size_t hashOf(const std::optional<T>& v) {
    return v ? hashOf(*v) : std::size_t{0x9e3779b9};
}

template <typename Row, typename Fn>
void forEachField(Fn&& fn) {
    constexpr auto& fields = RowTraits<Row>::fields;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (fn(std::get<I>(fields), I), ...);
    }(std::make_index_sequence<std::tuple_size_v<std::decay_t<decltype(fields)>>>{});
}

}  // namespace row_detail

// Reads one result row into a row record, each column under "<prefix>.<column>" when a prefix is given.
// Keys that name no column are ignored; a NOT NULL column that is null or absent fails the read.
template <typename Row>
Row readRow(const ResultRow& row, QStringView prefix = {}) {
    const TableSpec& table = RowTraits<Row>::table();
    Row record{};
    row_detail::forEachField<Row>([&](auto member, std::size_t i) {
        using T = typename row_detail::FieldType<decltype(member)>::type;
        const ColumnSpec& column = table.columns[i];
        record.*member = row_detail::readField<T>(table, column, row.find(prefix, column.sqlName, i));
    });
    return record;
}

namespace row_detail {

// The column that carries a field of a row record.
template <typename Row, typename T>
const ColumnSpec& columnOf(T Row::*field) {
    std::size_t index = 0;
    forEachField<Row>([&](auto member, std::size_t i) {
        if constexpr (std::is_same_v<decltype(member), T Row::*>)
            if (member == field) index = i;
    });
    return RowTraits<Row>::table().columns[index];
}

// A field's stored value, checked against a range.
template <typename Row, typename T>
std::int64_t checked(T Row::*field, std::int64_t value, std::int64_t min, std::int64_t max) {
    if (value < min || value > max)
        column_read::requireIntegerInRange(RowTraits<Row>::table(), columnOf(field), value, min, max);
    return value;
}

constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
// Whole milliseconds that fit a duration in microseconds.
constexpr std::int64_t kMillisecondsLimit = std::numeric_limits<std::int64_t>::max() / 1000;

}  // namespace row_detail

// Every integer field of a row record is read into the domain through one of these, never by a
// plain cast, so that a stored value out of range (2^40 in songs.start_bpm) fails the read
// instead of loading as something else.
template <typename Row>
int intField(const Row& row, std::int64_t Row::*field) {
    return static_cast<int>(row_detail::checked(field, row.*field, row_detail::kIntMin, row_detail::kIntMax));
}

template <typename Row>
std::optional<int> intField(const Row& row, std::optional<std::int64_t> Row::*field) {
    const auto& stored = row.*field;
    if (!stored) return std::nullopt;
    return static_cast<int>(row_detail::checked(field, *stored, row_detail::kIntMin, row_detail::kIntMax));
}

template <typename Row>
std::optional<std::chrono::microseconds> millisecondsField(const Row& row, std::optional<std::int64_t> Row::*field) {
    const auto& stored = row.*field;
    if (!stored) return std::nullopt;
    return std::chrono::milliseconds(
        row_detail::checked(field, *stored, -row_detail::kMillisecondsLimit, row_detail::kMillisecondsLimit));
}

// The typed companion of a table: SongsCompanion is Companion<SongRow>.
template <typename Row>
class Companion : public TableCompanion {
public:
    // Every field of the row present (a nullable field present as null where the row has none).
    static Companion insert(const Row& row) {
        std::vector<std::optional<SqlValue>> values;
        values.reserve(std::tuple_size_v<std::decay_t<decltype(RowTraits<Row>::fields)>>);
        row_detail::forEachField<Row>([&](auto member, std::size_t) { values.emplace_back(row_detail::toSql(row.*member)); });
        return Companion(std::move(values));
    }

private:
    explicit Companion(std::vector<std::optional<SqlValue>> values)
        : TableCompanion(RowTraits<Row>::table(), std::move(values)) {}
};

// The ordered map of field name to value; a date-time as milliseconds since the epoch, absent as null.
template <typename Row>
nlohmann::ordered_json rowToJson(const Row& row) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    const TableSpec& table = RowTraits<Row>::table();
    row_detail::forEachField<Row>([&](auto member, std::size_t i) {
        json[table.columns[i].fieldName.toStdString()] = row_detail::toJsonValue(row.*member);
    });
    return json;
}

// "SongRow(id: x, title: y, ...)".
template <typename Row>
QString rowText(const Row& row) {
    QStringList parts;
    const TableSpec& table = RowTraits<Row>::table();
    row_detail::forEachField<Row>([&](auto member, std::size_t i) {
        parts << table.columns[i].fieldName + QStringLiteral(": ") + row_detail::toText(row.*member);
    });
    return QString::fromLatin1(RowTraits<Row>::recordName) + QLatin1Char('(') + parts.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

// Combines the hashes of all fields in field order.
template <typename Row>
std::size_t rowHash(const Row& row) {
    std::size_t seed = 0;
    row_detail::forEachField<Row>([&](auto member, std::size_t) {
        seed ^= row_detail::hashOf(row.*member) + 0x9e3779b9 + (seed << 6) + (seed >> 2);
    });
    return seed;
}

// "SongsCompanion(id: Value(x), ..., rowid: Value.absent())".
QString companionText(const TableCompanion& companion, const char* companionName);

}  // namespace orvanta
