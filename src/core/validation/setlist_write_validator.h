#pragma once

#include "core/domain/setlist.h"

namespace orvanta {

// Checks a setlist before it is written; stops at the first violation with an ArgumentError.
// Items themselves (song id, title, flags) are not checked; a setlist without items is valid.
class SetlistWriteValidator {
public:
    // The most count-in bars a transition step may ask for.
    static constexpr int maxCountInBars = 999;

    void validate(const Setlist& setlist) const;
};

}  // namespace orvanta
