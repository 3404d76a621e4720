/*
 * Widens a batch of writes along the schema's parent-to-child rules, so code watching child tables
 * also hears of cascaded removes; tablesOf reduces the result to table names.
 */
#include "core/db/table_updates.h"

#include "core/db/app_schema.h"

namespace orvanta {

std::set<TableUpdate> propagateUpdates(const std::vector<TableUpdate>& updates) {
    std::set<TableUpdate> result;
    std::vector<TableUpdate> pending(updates.begin(), updates.end());
    while (!pending.empty()) {
        TableUpdate update = pending.back();
        pending.pop_back();
        // Updates already seen are skipped, which also ends the walk on cyclic rules.
        if (!result.insert(update).second) continue;
        // Only inserts stop here; update and remove kinds both cascade as removes into the
        // children.
        if (update.kind == TableUpdateKind::insert) continue;
        for (const auto& [parent, child] : schema::changePropagationRules()) {
            TableUpdate cascaded{child, TableUpdateKind::remove};
            if (parent == update.table && !result.contains(cascaded)) pending.push_back(cascaded);
        }
    }
    return result;
}

std::set<QString> tablesOf(const std::set<TableUpdate>& updates) {
    std::set<QString> tables;
    for (const auto& update : updates) tables.insert(update.table);
    return tables;
}

}  // namespace orvanta
