#pragma once

#include "core/domain/song_bar_beat_pattern.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvanta {

// Everything the beat-pattern dialog shows; its model replaces it whole on every change.
struct BeatPatternDialogState {
    QString barIndexText;
    QString repeatPassText;
    std::vector<AccentLevel> accents;  // one per beat
    Subdivision subdivision = Subdivision::one;
    // Set by Save when a field is at fault.
    std::optional<QString> barIndexError;
    std::optional<QString> repeatPassError;

    // The edited pattern's values as stored (its accents even when they no longer fit its bar),
    // else an empty bar field and the default accents for `beatsAtFirstBar`.
    static BeatPatternDialogState start(const std::optional<SongBarBeatPattern>& initial, int beatsAtFirstBar);

    friend bool operator==(const BeatPatternDialogState&, const BeatPatternDialogState&) = default;
};

}  // namespace orvanta
