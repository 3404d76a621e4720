#pragma once

#include "core/async/ui_scheduler.h"

class QObject;
class QQmlEngine;

namespace orvanta {

// The UI scheduler the shell's QML objects run their timers on: one handed to their QML engine
// directly, else the registry's (virtual in the QML tests), else one on Qt's timers shared by the
// process (an engine with neither, as the GL test has).
UiScheduler& shellUiScheduler(QObject* qmlObject);
// Hands the engine a scheduler; it must outlive the engine's objects.
void setShellUiScheduler(QQmlEngine& engine, UiScheduler* scheduler);

}  // namespace orvanta
