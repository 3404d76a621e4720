/*
 * Serves the setlist screens as a QML singleton backed by the engine's registry. create throws
 * StateError when the engine has no registry. The singleton and each dialog model it makes are
 * handed to JavaScript ownership. openStepDialog builds the dialog's services from registry
 * entries and starts the model before QML sees it.
 */
#include "features/setlists/screen/setlist_screens.h"

#include "app/app_qml.h"
#include "app/registry/registry.h"
#include "app/state/active_editor_item.h"
#include "app/state/app_variant.h"
#include "app/state/audio_entries.h"
#include "app/state/audio_mixer_controller.h"
#include "app/state/file_entries.h"
#include "core/errors/orvanta_error.h"

#include <QQmlEngine>

namespace orvanta {

SetlistScreens* SetlistScreens::create(QQmlEngine* qmlEngine, QJSEngine*) {
    Registry* registry = App::registryFor(qmlEngine);
    if (!registry) throw StateError(QStringLiteral("No registry for this QML engine"));
    auto* screens = new SetlistScreens(*registry);
    QQmlEngine::setObjectOwnership(screens, QQmlEngine::JavaScriptOwnership);
    return screens;
}

// Returns the underlying pointer of the registry's entry, so its lifetime rests with the registry,
// not with QML.
SetlistsScreenController* SetlistScreens::controller() { return registry_.get(setlistsScreenControllerProvider).get(); }

SetlistsListProvider* SetlistScreens::list() { return registry_.get(setlistsListProvider).get(); }

// Read on each call even though QML treats the property as CONSTANT.
bool SetlistScreens::mobile() { return registry_.read(appVariantProvider) == AppVariant::mobile; }

TransitionStepDialogModel* SetlistScreens::openStepDialog(const QVariant& initialStep) {
    std::optional<SetlistTransitionStep> initial;
    // Anything not convertible to a step, such as undefined when adding, leaves initial empty.
    if (initialStep.canConvert<SetlistTransitionStep>()) initial = initialStep.value<SetlistTransitionStep>();
    // Copied into the factory lambda, so the dialog's services keep their own handle to the
    // controller.
    auto controller = registry_.get(setlistsScreenControllerProvider);
    TransitionStepDialogModel::Services services{
        registry_.read(audioEngineProvider),
        registry_.read(linkedAudioPickerProvider),
        registry_.read(linkedAudioImportServiceProvider),
        registry_.read(linkedAudioFileStorageProvider),
        registry_.read(audioMixerControllerProvider).cueVolumeFactor(),
        [controller](SetlistTransitionStepType type, int value, std::optional<AudioCue> cue) {
            return controller->createTransitionStep(type, value, std::move(cue));
        }};
    auto* model = new TransitionStepDialogModel(std::move(services), std::move(initial));
    QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
    // Started here, before the model is returned to QML.
    model->start();
    return model;
}

void SetlistScreens::forgetActiveEditorSetlist(const QString& setlistId) {
    auto& active = registry_.read(activeEditorSetlistProvider);
    // Cleared only when the active editor setlist is this id; another active setlist is left
    // untouched.
    if (active.present() && active.itemId() == setlistId) active.clear();
}

}  // namespace orvanta
