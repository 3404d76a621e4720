#include "features/live/live_screen_controller_provider.h"

#include "app/registry/registry.h"
#include "app/state/audio_entries.h"
#include "features/live/audio_engine_live_metronome_transport.h"

namespace orvanta {

const Provider<LiveMetronomeTransport> liveMetronomeTransportProvider{
    QStringLiteral("liveMetronomeTransportProvider"), [](Registry& registry) {
        return std::make_shared<AudioEngineLiveMetronomeTransport>(registry.get(audioEngineProvider));
    }};

}  // namespace orvanta
