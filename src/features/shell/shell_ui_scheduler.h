#pragma once

#include "core/async/ui_scheduler.h"

class QObject;
class QQmlEngine;

namespace orvanta {

// The UI scheduler the shell's QML objects run their timers on: the one handed to their QML
// engine (tests hand a virtual one), else one on Qt's timers shared by the process.
UiScheduler& shellUiScheduler(QObject* qmlObject);
// Hands the engine a scheduler; it must outlive the engine's objects.
void setShellUiScheduler(QQmlEngine& engine, UiScheduler* scheduler);

}  // namespace orvanta
