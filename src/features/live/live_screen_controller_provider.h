#pragma once

#include "app/registry/provider.h"
#include "features/live/live_metronome_transport.h"

namespace orvanta {

// The live click over the registry's engine (its click engine on the precision scheduler).
extern const Provider<LiveMetronomeTransport> liveMetronomeTransportProvider;

}  // namespace orvanta
