/*
 * Finds the visible Qt Quick window whose top-level content item belongs to the registry's QML
 * engine, and opens the update dialog there. The dialog comes from an inline QML snippet and is
 * parented to that item. Its model is made first and deleted by hand if creation fails; otherwise
 * the dialog owns it. Creation is split into beginCreate and completeCreate so the model is in
 * place as an initial property before the component completes. The task then waits for the model's
 * closed signal and disposes of the dialog.
 */
#include "features/settings/screen/desktop_update_dialog_host.h"

#include "app/registry/registry.h"
#include "app/state/file_entries.h"
#include "app/state/url_launcher_entry.h"
#include "core/errors/orvanta_error.h"
#include "features/settings/desktop_update_dialog_model.h"

#include <QCoro/QCoroSignal>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

namespace orvanta {

// Returns the first direct child of a visible Quick window's content item that the registry's
// engine made. It returns null when the engine slot is empty or no window qualifies, and
// showUpdateDialog then shows nothing.
QQuickItem* DesktopUpdateDialogHost::applicationItem() const {
    QQmlEngine* engine = registry_.read(qmlEngineSlotProvider).engine;
    if (!engine) return nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quickWindow = qobject_cast<QQuickWindow*>(window);
        if (!quickWindow || !quickWindow->isVisible()) continue;
        for (QQuickItem* item : quickWindow->contentItem()->childItems()) {
            if (qmlEngine(item) == engine) return item;
        }
    }
    return nullptr;
}

QCoro::Task<void> DesktopUpdateDialogHost::showUpdateDialog(UpdateInfo update) {
    QQuickItem* context = applicationItem();
    if (!context) co_return;
    QQmlEngine* engine = qmlEngine(context);
    QQmlComponent component(engine);
    component.setData("import Orvanta.Settings\nDesktopUpdateDialog {}", QUrl());
    auto* model = new DesktopUpdateDialogModel(std::move(update), registry_.read(urlLauncherProvider));
    // Held as a QPointer so the check after the await sees null if the dialog was already
    // destroyed, for example together with its parent item.
    QPointer<QObject> dialog = component.beginCreate(engine->rootContext());
    if (!dialog) {
        delete model;
        throw StateError(QStringLiteral("The update dialog could not be made: %1").arg(component.errorString()));
    }
    // The dialog takes the window of the object it belongs to; the model goes with the dialog.
    dialog->setParent(context);
    model->setParent(dialog);
    component.setInitialProperties(dialog, {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model)}});
    component.completeCreate();
    QMetaObject::invokeMethod(dialog, "open");
    co_await qCoro(model, &DesktopUpdateDialogModel::closed);
    // Deletion is deferred to the event loop so the dialog is not destroyed while the emission
    // that resumed this task may still be on the stack.
    if (dialog) dialog->deleteLater();
}

const Provider<DesktopUpdateDialogHost> desktopUpdateDialogHostProvider{
    QStringLiteral("desktopUpdateDialogHostProvider"),
    [](Registry& registry) { return std::make_shared<DesktopUpdateDialogHost>(registry); }};

}  // namespace orvanta
