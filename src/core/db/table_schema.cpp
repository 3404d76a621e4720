/*
 * Builds SQL table definitions from plain values. Builder functions make ColumnSpec values, and
 * modifiers return changed copies of them. ColumnSpec::definition and TableSpec::createStatement
 * then join the specs into one CREATE TABLE statement. Lookups find a column by its SQL name, and
 * qHash lets Table be a key in Qt hash containers.
 */
#include "core/db/table_schema.h"

#include "core/errors/orvanta_error.h"

#include <QStringList>

namespace orvanta {

namespace {

// Puts double quotes around a name to make an SQL identifier; used for table names, column names
// and the column inside a CHECK, but not for the parent table in references.
QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

QString typeName(ColumnType type) {
    return type == ColumnType::text ? QStringLiteral("TEXT") : QStringLiteral("INTEGER");
}

ColumnSpec column(const char* sqlName, ColumnType type) {
    ColumnSpec spec;
    spec.sqlName = QString::fromLatin1(sqlName);
    // The field name is derived once, when the column is built, so every builder maps names the
    // same way.
    spec.fieldName = fieldNameOf(spec.sqlName);
    spec.type = type;
    return spec;
}

}  // namespace

QString ColumnSpec::definition() const {
    // typeName sends every type except text to INTEGER, so a nullable integer "bpm" with default
    // 120 gives "bpm" INTEGER NULL DEFAULT 120.
    QString text = quoted(sqlName) + QLatin1Char(' ') + typeName(type) +
                   (nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
    if (defaultSql) text += QStringLiteral(" DEFAULT ") + *defaultSql;
    if (clause) text += QLatin1Char(' ') + *clause;
    return text;
}

QString TableSpec::createStatement() const {
    QStringList definitions;
    for (const auto& column : columns) definitions << column.definition();
    // The key clause is fixed, so every table this produces is keyed by its "id" column.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quoted(sqlName) + QStringLiteral(" (") +
           definitions.join(QStringLiteral(", ")) + QStringLiteral(", PRIMARY KEY (\"id\"));");
}

int TableSpec::columnIndex(QStringView name) const {
    // Linear scan with exact, case-sensitive comparison; the first match wins.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].sqlName == name) return static_cast<int>(i);
    return -1;
}

const ColumnSpec& TableSpec::column(QStringView name) const {
    const int index = columnIndex(name);
    // Throws instead of returning -1, so callers can hold the returned reference without checking
    // it. The message names the table and the error carries the column name.
    if (index < 0) throw ArgumentError(QStringLiteral("column"), QStringLiteral("No such column in ") + sqlName,
                                       name.toString());
    return columns[static_cast<std::size_t>(index)];
}

QString fieldNameOf(QStringView sqlName) {
    QString field;
    field.reserve(sqlName.size());
    bool upper = false;
    // Each underscore is dropped and upper-cases the next character: created_at becomes createdAt,
    // a__b becomes aB, and a trailing underscore simply vanishes.
    for (QChar c : sqlName) {
        if (c == QLatin1Char('_')) {
            upper = true;
            continue;
        }
        field += upper ? c.toUpper() : c;
        upper = false;
    }
    return field;
}

ColumnSpec textColumn(const char* sqlName) { return column(sqlName, ColumnType::text); }
ColumnSpec integerColumn(const char* sqlName) { return column(sqlName, ColumnType::integer); }
ColumnSpec dateTimeColumn(const char* sqlName) { return column(sqlName, ColumnType::dateTime); }

ColumnSpec booleanColumn(const char* sqlName) {
    ColumnSpec spec = column(sqlName, ColumnType::boolean);
    // Limits stored values to 0 and 1, since the column itself is INTEGER.
    spec.clause = QStringLiteral("CHECK (") + quoted(spec.sqlName) + QStringLiteral(" IN (0, 1))");
    return spec;
}

ColumnSpec nullable(ColumnSpec column) {
    column.nullable = true;
    return column;
}

ColumnSpec withDefault(ColumnSpec column, const char* sqlLiteral) {
    column.defaultSql = QString::fromLatin1(sqlLiteral);
    return column;
}

// Sets clause outright, so any clause set before this call is replaced.
ColumnSpec references(ColumnSpec column, const char* parentTable) {
    column.clause = QStringLiteral("REFERENCES ") + QString::fromLatin1(parentTable) +
                    QStringLiteral(" (id) ON DELETE CASCADE");
    return column;
}

std::size_t qHash(const Table& table, std::size_t seed) {
    // Equal Tables share one spec and one aliased name, and so also one SQL name, which keeps this
    // hash consistent with operator==.
    return qHashMulti(seed, table.aliasedName(), table.entityName());
}

}  // namespace orvanta
