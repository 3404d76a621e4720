#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <span>
#include <vector>

namespace orvanta {

// The positions 0..n-1 of a list ordered by a key, equal keys keeping list order (a stable order
// without std::stable_sort's buffer). Short lists are held inline, so ordering a song's loops or a
// loop's endings allocates nothing; only longer lists use the heap, in proportion to their length.
class SongListOrder {
public:
    static constexpr std::size_t inlineCapacity = 64;

    // keyOf(position) gives a value with operator<.
    template <typename KeyOf>
    SongListOrder(std::size_t size, KeyOf keyOf) {
        std::uint32_t* data = inline_.data();
        if (size > inlineCapacity) {
            heap_.resize(size);
            data = heap_.data();
        }
        positions_ = std::span<std::uint32_t>(data, size);
        std::iota(positions_.begin(), positions_.end(), std::uint32_t{0});
        std::sort(positions_.begin(), positions_.end(), [&](std::uint32_t a, std::uint32_t b) {
            const auto keyA = keyOf(a);
            const auto keyB = keyOf(b);
            if (keyA < keyB) return true;
            if (keyB < keyA) return false;
            return a < b;
        });
    }
    SongListOrder(const SongListOrder&) = delete;
    SongListOrder& operator=(const SongListOrder&) = delete;

    std::span<const std::uint32_t> positions() const { return positions_; }

private:
    std::array<std::uint32_t, inlineCapacity> inline_;
    std::vector<std::uint32_t> heap_;
    std::span<std::uint32_t> positions_;
};

}  // namespace orvanta
