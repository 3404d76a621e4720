#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <optional>
#include <vector>

namespace orvanta {

// How a column's values are typed in row records (SQLite stores booleans and date-times as INTEGER).
enum class ColumnType { text, integer, boolean, dateTime };

// One column of a table: SQL name, field name (the SQL name in lower camel case), type, nullability,
// default and clause, exactly as the creation statement declares them.
struct ColumnSpec {
    QString sqlName;
    QString fieldName;
    ColumnType type = ColumnType::text;
    bool nullable = false;
    std::optional<QString> defaultSql;  // an SQL literal
    std::optional<QString> clause;      // REFERENCES ... or CHECK (...)

    // NOT NULL without a default: an insert must name it.
    bool requiredOnInsert() const { return !nullable && !defaultSql; }
    // "<name>" TYPE NOT NULL|NULL[ DEFAULT x][ clause]
    QString definition() const;
};

// One table: its SQL name and columns in declared order; the primary key is always "id".
struct TableSpec {
    QString sqlName;
    std::vector<ColumnSpec> columns;

    // CREATE TABLE IF NOT EXISTS "name" (<definitions>, PRIMARY KEY ("id"));
    QString createStatement() const;
    // Position of a column by SQL name, or -1.
    int columnIndex(QStringView sqlName) const;
    const ColumnSpec& column(QStringView sqlName) const;
};

// Field name of an SQL name: beats_per_bar -> beatsPerBar.
QString fieldNameOf(QStringView sqlName);

// Builders that keep the table definitions short and close to the written schema.
ColumnSpec textColumn(const char* sqlName);
ColumnSpec integerColumn(const char* sqlName);
ColumnSpec booleanColumn(const char* sqlName);  // carries CHECK ("<name>" IN (0, 1))
ColumnSpec dateTimeColumn(const char* sqlName);
ColumnSpec nullable(ColumnSpec column);
ColumnSpec withDefault(ColumnSpec column, const char* sqlLiteral);
ColumnSpec references(ColumnSpec column, const char* parentTable);  // REFERENCES <parent> (id) ON DELETE CASCADE

// A table as a statement names it: the table itself, or an alias copy ("excluded" in an upsert).
// Two objects are equal when they describe the same table under the same aliased name.
class Table {
public:
    explicit Table(const TableSpec& spec, std::optional<QString> alias = std::nullopt)
        : spec_(&spec), alias_(std::move(alias)) {}

    const TableSpec& spec() const { return *spec_; }
    const std::optional<QString>& alias() const { return alias_; }
    // The SQL name, whatever the alias.
    const QString& entityName() const { return spec_->sqlName; }
    // The alias when one is set, else the SQL name.
    const QString& aliasedName() const { return alias_ ? *alias_ : spec_->sqlName; }
    Table aliasedAs(QString alias) const { return Table(*spec_, std::move(alias)); }

    friend bool operator==(const Table& a, const Table& b) {
        return a.spec_ == b.spec_ && a.aliasedName() == b.aliasedName();
    }

private:
    const TableSpec* spec_;
    std::optional<QString> alias_;
};

// Combines the aliased name and the SQL name, in that order.
std::size_t qHash(const Table& table, std::size_t seed = 0);

}  // namespace orvanta
