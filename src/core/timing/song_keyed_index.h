#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <span>
#include <vector>

namespace orvanta {

// The positions of a list grouped by a key (a bar, or a bar and a pass), each group in list order,
// so the beatmap builder finds a bar's items by binary search instead of scanning the list per bar.
template <typename Key>
class SongKeyedIndex {
public:
    SongKeyedIndex() = default;

    template <typename Item, typename KeyOf>
    SongKeyedIndex(const std::vector<Item>& items, KeyOf keyOf) {
        positions_.resize(items.size());
        std::iota(positions_.begin(), positions_.end(), std::uint32_t{0});
        std::stable_sort(positions_.begin(), positions_.end(), [&](std::uint32_t a, std::uint32_t b) {
            return keyOf(items[a]) < keyOf(items[b]);
        });
        keys_.reserve(items.size());
        for (const std::uint32_t position : positions_) keys_.push_back(keyOf(items[position]));
    }

    // The positions whose key equals KEY, in list order.
    std::span<const std::uint32_t> at(const Key& key) const {
        const auto [begin, end] = std::equal_range(keys_.begin(), keys_.end(), key);
        return {positions_.data() + (begin - keys_.begin()), static_cast<std::size_t>(end - begin)};
    }

    // The last position in (key, list) order whose key is at or before KEY.
    std::optional<std::uint32_t> lastAtOrBefore(const Key& key) const {
        const auto after = std::upper_bound(keys_.begin(), keys_.end(), key);
        if (after == keys_.begin()) return std::nullopt;
        return positions_[static_cast<std::size_t>(after - keys_.begin()) - 1];
    }

private:
    std::vector<Key> keys_;  // sorted
    std::vector<std::uint32_t> positions_;
};

}  // namespace orvanta
