#pragma once

#include "core/domain/metronome_preset.h"
#include "core/domain/setlist.h"
#include "core/domain/song.h"

#include <vector>

namespace orvanta {

// Everything a backup holds, in the order it is written and restored.
struct BackupContents {
    std::vector<Song> songs;
    std::vector<Setlist> setlists;
    std::vector<MetronomePreset> presets;

    friend bool operator==(const BackupContents&, const BackupContents&) = default;
};

}  // namespace orvanta
