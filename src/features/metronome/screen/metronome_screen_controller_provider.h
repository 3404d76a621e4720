#pragma once

#include "app/registry/provider.h"
#include "features/metronome/metronome_screen_controller.h"

namespace orvanta {

// The practice metronome's controller: built on first read (the audio start-up reads it early) over
// the registry's engine, settings and preset repositories, tap detector and tap-reset scheduler,
// with a save chain of its own that the shut-down drains. Its dispose step cancels a pending tap
// reset.
extern const Provider<MetronomeScreenController> metronomeScreenControllerProvider;
// The tap-tempo reset as a one-shot timer of the registry's UI scheduler.
extern const Provider<TapTempoResetScheduler> tapTempoResetSchedulerProvider;

}  // namespace orvanta
