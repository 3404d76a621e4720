#include "app/audio_init.h"

#include "app/registry/registry.h"
#include "app/state/audio_mixer_controller.h"
#include "features/metronome/screen/metronome_screen_controller_provider.h"

namespace orvanta {

// Each load reads its controller when its turn comes and catches its own failures.
std::vector<AudioInit::Step> audioSettingsLoads(Registry& registry) {
    Registry* r = &registry;
    return {
        [r] { return r->read(audioMixerControllerProvider).loadPersistedSettings(); },
        [r] { return r->read(metronomeScreenControllerProvider).loadPersistedSettings(); },
    };
}

}  // namespace orvanta
