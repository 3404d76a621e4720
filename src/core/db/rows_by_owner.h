#pragma once

#include "core/db/result_row.h"

#include <QHash>
#include <QString>

#include <vector>

namespace orvanta {

// Child rows of many aggregates read with one query per table and grouped by their owner id,
// each group in the query's order (list order).
using Rows = std::vector<ResultRow>;
using RowsByOwner = QHash<QString, Rows>;

// Rows whose owner column is not text belong to no owner (a lookup by id would not find them either).
inline RowsByOwner groupByOwner(Rows rows, const QString& ownerColumn) {
    RowsByOwner groups;
    for (auto& row : rows) {
        const SqlValue* owner = row.find(ownerColumn);
        if (const auto* id = owner ? std::get_if<QString>(owner) : nullptr) groups[*id].push_back(std::move(row));
    }
    return groups;
}

// The rows of one owner; none when it has no children.
inline const Rows& rowsOf(const RowsByOwner& groups, const QString& ownerId) {
    static const Rows none;
    const auto found = groups.constFind(ownerId);
    return found == groups.constEnd() ? none : *found;
}

}  // namespace orvanta
