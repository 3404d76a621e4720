/*
 * Keeps a beat pattern's accent list in step with the bar's beat count and cycles single beats.
 * Every function returns a new list and leaves its input as it was.
 */
#include "features/song_editor/dialogs/beat_pattern_accents.h"

namespace orvanta::beat_pattern_accents {

std::vector<AccentLevel> defaults(int count) { return resized({}, count); }

std::vector<AccentLevel> resized(const std::vector<AccentLevel>& accents, int count) {
    // A bar always keeps at least one accent.
    if (count < 1) return {AccentLevel::high};
    const auto size = static_cast<std::size_t>(count);
    if (size <= accents.size()) return {accents.begin(), accents.begin() + count};
    std::vector<AccentLevel> result = accents;
    result.reserve(size);
    while (result.size() < size) result.push_back(result.empty() ? AccentLevel::high : AccentLevel::normal);
    return result;
}

std::vector<AccentLevel> cycled(const std::vector<AccentLevel>& accents, int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= accents.size()) return accents;
    std::vector<AccentLevel> result = accents;
    auto& accent = result[position];
    switch (accent) {
    case AccentLevel::high: accent = AccentLevel::normal; break;
    case AccentLevel::normal: accent = AccentLevel::low; break;
    case AccentLevel::low: accent = AccentLevel::mute; break;
    // Mute wraps back to high, so four cycles return a beat to where it started.
    case AccentLevel::mute: accent = AccentLevel::high; break;
    }
    return result;
}

}  // namespace orvanta::beat_pattern_accents
