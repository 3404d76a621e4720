/*
 * Builds the preset list model once from the preset repository's watchAllPresets stream, which is
 * read from the registry when the provider is first built.
 */
#include "features/metronome/screen/metronome_preset_list_provider.h"

#include "app/registry/registry.h"
#include "app/state/library_entries.h"

namespace orvanta {

const Provider<MetronomePresetListModel> metronomePresetListProvider{
    QStringLiteral("metronomePresetListProvider"), [](Registry& registry) {
        return std::make_shared<MetronomePresetListModel>(registry.read(presetRepositoryProvider).watchAllPresets());
    }};

}  // namespace orvanta
