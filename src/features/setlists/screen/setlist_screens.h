#pragma once

#include "features/setlists/setlists_list_provider.h"
#include "features/setlists/setlists_screen_controller.h"
#include "features/setlists/transition_step_dialog_model.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvanta {

class Registry;

// The setlist screens' way into the registry: the controller, the list, the step dialog's model
// and the active editor setlist.
class SetlistScreens final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(orvanta::SetlistsScreenController* controller READ controller CONSTANT)
    Q_PROPERTY(orvanta::SetlistsListProvider* list READ list CONSTANT)
    Q_PROPERTY(bool mobile READ mobile CONSTANT)

public:
    explicit SetlistScreens(Registry& registry, QObject* parent = nullptr) : QObject(parent), registry_(registry) {}
    static SetlistScreens* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    SetlistsScreenController* controller();
    SetlistsListProvider* list();
    bool mobile();

    // A model for one step dialog over the registry's engine, picker, import service and storage,
    // previewing at the mixer's cue volume of this moment; `initialStep` is the edited step
    // (invalid when adding). Owned by the caller's script.
    Q_INVOKABLE orvanta::TransitionStepDialogModel* openStepDialog(const QVariant& initialStep);
    // After a delete: the desktop rail must no longer offer that setlist.
    Q_INVOKABLE void forgetActiveEditorSetlist(const QString& setlistId);

private:
    Registry& registry_;
};

}  // namespace orvanta
