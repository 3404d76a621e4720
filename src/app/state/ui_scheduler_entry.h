#pragma once

#include "app/registry/provider.h"
#include "core/async/ui_scheduler.h"

namespace orvanta {

// The UI loop's timers (Qt's precise timers); tests give a virtual scheduler instead.
extern const Provider<UiScheduler> uiSchedulerProvider;

}  // namespace orvanta
