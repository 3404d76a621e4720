#pragma once

#include "core/domain/accent_level.h"

#include <vector>

namespace orvanta {

// The beat-pattern dialog's accent list rules. Stateless; each gives a new list.
namespace beat_pattern_accents {

// High on the first beat, normal on every further beat; a count below 2 gives the single high.
std::vector<AccentLevel> defaults(int count);
// The list fitted to a bar's beat count: below 1 the single high; fewer beats keep the first
// ones; more beats append normal (high first when the list was empty).
std::vector<AccentLevel> resized(const std::vector<AccentLevel>& accents, int count);
// The beat at `position` moved on one step high → normal → low → mute → high; a position
// outside the list changes nothing.
std::vector<AccentLevel> cycled(const std::vector<AccentLevel>& accents, int position);

}  // namespace beat_pattern_accents

}  // namespace orvanta
