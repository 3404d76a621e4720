#pragma once

#include "app/registry/provider.h"
#include "features/metronome/metronome_preset_list_model.h"

namespace orvanta {

// Every stored preset by name, then id, as the metronome page lists them: the preset repository's
// watch stream (loading, error or the list), re-delivered on every change of the presets.
extern const Provider<MetronomePresetListModel> metronomePresetListProvider;

}  // namespace orvanta
