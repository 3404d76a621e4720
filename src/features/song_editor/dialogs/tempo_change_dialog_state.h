#pragma once

#include "core/domain/song_tempo_change.h"

#include <QString>

#include <optional>

namespace orvanta {

// Everything the tempo-change dialog shows; its model replaces it whole on every change.
struct TempoChangeDialogState {
    QString barIndexText;
    int bpm = 120;    // what Save uses: the last tempo the tempo control reported
    QString bpmText;  // the tempo control's field as typed
    int beatsPerBar = 4;
    int beatUnit = 4;
    // Set by Save when a field is at fault.
    std::optional<QString> barIndexError;
    std::optional<QString> bpmError;

    // The edited change's values, else the defaults and an empty bar field.
    static TempoChangeDialogState start(const std::optional<SongTempoChange>& initial, int defaultBpm,
                                        int defaultBeatsPerBar, int defaultBeatUnit);

    friend bool operator==(const TempoChangeDialogState&, const TempoChangeDialogState&) = default;
};

}  // namespace orvanta
