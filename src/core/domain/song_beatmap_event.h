#pragma once

#include "core/domain/enum_names.h"

#include <QString>

#include <optional>

namespace orvanta {

enum class SongBeatmapEventKind { tempoChange, loopStart, loopEnd, songMarker };

template <>
struct EnumNames<SongBeatmapEventKind> {
    static constexpr std::string_view typeName = "SongBeatmapEventKind";
    static constexpr std::array<std::string_view, 4> names{"tempoChange", "loopStart", "loopEnd", "songMarker"};
};

// One line of what is shown when a played bar starts.
struct SongBeatmapEvent {
    QString id;  // the tempo change, the loop or the song event
    SongBeatmapEventKind kind = SongBeatmapEventKind::songMarker;
    QString label;
    std::optional<QString> barLabel;  // label of the played bar that carries the event
    std::optional<int> bpm;           // tempo changes
    std::optional<int> beatsPerBar;   // tempo changes
    std::optional<int> beatUnit;      // tempo changes
    std::optional<int> loopStartBar;  // loop events
    std::optional<int> loopEndBar;    // loop events
    std::optional<int> loopIteration;        // loop events: the pass started or ended
    std::optional<int> loopTotalIterations;  // loop events: repeatCount + 1
    std::optional<int> sourceBarIndex;  // bar of the source (relative to the ending inside one)

    friend bool operator==(const SongBeatmapEvent&, const SongBeatmapEvent&) = default;
};

}  // namespace orvanta
