#pragma once

#include "core/domain/setlist.h"
#include "core/domain/song.h"

#include <variant>

namespace orvanta {

// What the live screen plays: the practice metronome's settings (the default), one song, or one setlist.
struct MetronomeViewContext {
    friend bool operator==(const MetronomeViewContext&, const MetronomeViewContext&) = default;
};
struct SongViewContext {
    Song song;
    friend bool operator==(const SongViewContext&, const SongViewContext&) = default;
};
struct SetlistViewContext {
    Setlist setlist;
    friend bool operator==(const SetlistViewContext&, const SetlistViewContext&) = default;
};

using LiveViewContext = std::variant<MetronomeViewContext, SongViewContext, SetlistViewContext>;

}  // namespace orvanta
