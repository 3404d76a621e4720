#pragma once

#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

namespace orvanta {

// How a dialog's result enters one of the song's item lists: an item whose id is in the list
// replaces it in place (an edit keeps its position), any other item is appended (an add). A new
// list each time; the given one is not changed.
template <typename Item>
std::vector<Item> withItemPut(std::vector<Item> items, const Item& item) {
    bool replaced = false;
    for (auto& existing : items) {
        if (existing.id != item.id) continue;
        existing = item;
        replaced = true;
    }
    if (!replaced) items.push_back(item);
    return items;
}

// The item with that id, none when the list has none.
template <typename Item>
std::optional<Item> itemWithId(const std::vector<Item>& items, const QString& id) {
    const auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.id == id; });
    if (found == items.end()) return std::nullopt;
    return *found;
}

}  // namespace orvanta
