/*
 * Picks the UI scheduler for a QML object. It first looks for a pointer stored as a dynamic
 * property on the object's engine, then for the engine's registry provider, and otherwise uses one
 * Qt-timer scheduler shared by the whole process. The setter only stores the raw pointer and takes
 * no ownership.
 */
#include "features/shell/shell_ui_scheduler.h"

#include "app/app_qml.h"
#include "app/registry/registry.h"
#include "app/state/ui_scheduler_entry.h"
#include "core/async/qt_ui_scheduler.h"

#include <QQmlEngine>

namespace orvanta {

namespace {

constexpr const char* schedulerProperty = "orvantaShellUiScheduler";

}  // namespace

UiScheduler& shellUiScheduler(QObject* qmlObject) {
    if (QQmlEngine* engine = qmlObject ? qmlEngine(qmlObject) : nullptr) {
        // The pointer is stored as void*; a missing or null property falls through to the
        // registry.
        if (auto* scheduler = static_cast<UiScheduler*>(engine->property(schedulerProperty).value<void*>()))
            return *scheduler;
        if (Registry* registry = App::registryFor(engine)) return registry->read(uiSchedulerProvider);
    }
    // This function-local static is created on the first fallback and shared by every caller after
    // that.
    static QtUiScheduler qtScheduler;
    return qtScheduler;
}

void setShellUiScheduler(QQmlEngine& engine, UiScheduler* scheduler) {
    // A nullptr clears the stored scheduler, so later lookups fall back to the registry or the
    // shared scheduler.
    engine.setProperty(schedulerProperty, QVariant::fromValue(static_cast<void*>(scheduler)));
}

}  // namespace orvanta
