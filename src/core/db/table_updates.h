#pragma once

#include <QString>

#include <set>
#include <vector>

namespace orvanta {

// What a write did to a table, as the watched queries see it.
enum class TableUpdateKind { insert, update, remove };

struct TableUpdate {
    QString table;
    TableUpdateKind kind;
    friend bool operator==(const TableUpdate&, const TableUpdate&) = default;
    friend bool operator<(const TableUpdate& a, const TableUpdate& b) {
        return a.table != b.table ? a.table < b.table : a.kind < b.kind;
    }
};

// The updates closed under the change-propagation rules: a delete in a parent counts as a delete in
// each child table, transitively. Inserts and updates stay where they are.
std::set<TableUpdate> propagateUpdates(const std::vector<TableUpdate>& updates);

// The tables named by a set of updates.
std::set<QString> tablesOf(const std::set<TableUpdate>& updates);

}  // namespace orvanta
