#pragma once

#include "core/db/sql_value.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace orvanta {

// One result row of a query: values keyed by result-column name. A joined query names its columns
// "<table>.<column>"; the row readers look them up with that table prefix.
class ResultRow {
public:
    using Names = std::shared_ptr<const std::vector<QString>>;

    ResultRow() : names_(std::make_shared<const std::vector<QString>>()) {}
    ResultRow(Names names, SqlValues values) : names_(std::move(names)), values_(std::move(values)) {}

    // The value under "<prefix>.<name>" (or "<name>" without a prefix); null when the row lacks it.
    // hint is the position where the column usually stands, checked first.
    const SqlValue* find(QStringView prefix, QStringView name, std::size_t hint = 0) const {
        if (hint < names_->size() && matches((*names_)[hint], prefix, name)) return &values_[hint];
        for (std::size_t i = 0; i < names_->size(); ++i)
            if (matches((*names_)[i], prefix, name)) return &values_[i];
        return nullptr;
    }
    const SqlValue* find(QStringView name) const { return find({}, name); }

    const std::vector<QString>& names() const { return *names_; }
    const SqlValues& values() const { return values_; }

private:
    static bool matches(const QString& key, QStringView prefix, QStringView name) {
        if (prefix.isEmpty()) return key == name;
        return key.size() == prefix.size() + 1 + name.size() && key.startsWith(prefix) &&
               key.at(prefix.size()) == QLatin1Char('.') && QStringView(key).sliced(prefix.size() + 1) == name;
    }

    Names names_;
    SqlValues values_;
};

}  // namespace orvanta
