#pragma once

#include "app/registry/provider.h"
#include "features/live/live_metronome_transport.h"
#include "features/live/live_playback_plan_loader.h"
#include "features/live/live_screen_controller.h"

namespace orvanta {

// The live click over the registry's engine (its click engine on the precision scheduler).
extern const Provider<LiveMetronomeTransport> liveMetronomeTransportProvider;
// The plan loader over the song repository.
extern const Provider<LivePlaybackPlanLoader> livePlaybackPlanLoaderProvider;
// The live screen's controller: built on first read and never disposed (it outlives the screen, so a
// reopened live view shows the last state). It follows the live view context and the count of audio
// stops from outside, and reads the mixer's factors and the practice settings at each use.
extern const Provider<LiveScreenController> liveScreenControllerProvider;

}  // namespace orvanta
