#include "features/shell/shell_ui_scheduler.h"

#include "core/async/qt_ui_scheduler.h"

#include <QQmlEngine>

namespace orvanta {

namespace {

constexpr const char* schedulerProperty = "orvantaShellUiScheduler";

}  // namespace

UiScheduler& shellUiScheduler(QObject* qmlObject) {
    if (QQmlEngine* engine = qmlObject ? qmlEngine(qmlObject) : nullptr) {
        if (auto* scheduler = static_cast<UiScheduler*>(engine->property(schedulerProperty).value<void*>()))
            return *scheduler;
    }
    static QtUiScheduler qtScheduler;
    return qtScheduler;
}

void setShellUiScheduler(QQmlEngine& engine, UiScheduler* scheduler) {
    engine.setProperty(schedulerProperty, QVariant::fromValue(static_cast<void*>(scheduler)));
}

}  // namespace orvanta
