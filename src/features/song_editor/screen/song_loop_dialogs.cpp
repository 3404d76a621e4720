/*
 * Builds the loop dialog's models for QML and hands each one to the JavaScript engine, so the
 * script that opened a dialog owns it. open reads the loop from the form's item target. It then
 * gives the model a way back to the form that yields null once the form is gone, plus the editor
 * controller and linked-audio storage from the form's registry. The ending item dialogs open
 * through a loop model that is already open.
 */
#include "features/song_editor/screen/song_loop_dialogs.h"

#include "app/registry/registry.h"
#include "app/state/file_entries.h"
#include "features/song_editor/dialogs/alternative_ending_dialogs.h"
#include "features/song_editor/song_editor_controller.h"
#include "features/song_editor/song_editor_item_target.h"

#include <QPointer>
#include <QQmlEngine>

#include <algorithm>

namespace orvanta {

namespace {

template <typename Model>
Model* handedToScript(Model* model) {
    // Null passes straight through, so a failed open returns null to QML without touching
    // ownership.
    if (model) QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
    return model;
}

}  // namespace

SongLoopDialogs* SongLoopDialogs::create(QQmlEngine*, QJSEngine*) {
    auto* dialogs = new SongLoopDialogs;
    // The singleton itself is also owned by the JavaScript engine.
    QQmlEngine::setObjectOwnership(dialogs, QQmlEngine::JavaScriptOwnership);
    return dialogs;
}

LoopDialogModel* SongLoopDialogs::open(QObject* form, const QString& loopId) {
    auto* target = dynamic_cast<SongEditorItemTarget*>(form);
    if (!target) return nullptr;
    std::optional<SongLoop> initial;
    // An empty id opens a new loop with no initial value; an id that names none of the form's
    // loops opens nothing.
    if (!loopId.isEmpty()) {
        const auto loops = target->loops();
        const auto it = std::find_if(loops.begin(), loops.end(), [&](const SongLoop& loop) { return loop.id == loopId; });
        if (it == loops.end()) return nullptr;
        initial = *it;
    }
    Registry& registry = target->registry();
    // The form may close while the dialog is open; the model then hands its loop to no one.
    QPointer<QObject> formObject(form);
    LoopDialogModel::Services services{
        [formObject] { return formObject ? dynamic_cast<SongEditorItemTarget*>(formObject.data()) : nullptr; },
        *registry.get(songEditorControllerProvider), &registry.read(linkedAudioFileStorageProvider), {}};
    return handedToScript(new LoopDialogModel(std::move(services), std::move(initial)));
}

TempoChangeDialogModel* SongLoopDialogs::openTempoChange(LoopDialogModel* loop, int pass, const QString& itemId) {
    // A null loop model gives null without calling the ending helper.
    return loop ? handedToScript(openEndingTempoChangeDialog(*loop, pass, itemId)) : nullptr;
}

SongEventDialogModel* SongLoopDialogs::openSongEvent(LoopDialogModel* loop, int pass, const QString& itemId) {
    return loop ? handedToScript(openEndingSongEventDialog(*loop, pass, itemId)) : nullptr;
}

BeatPatternDialogModel* SongLoopDialogs::openBeatPattern(LoopDialogModel* loop, int pass, const QString& itemId) {
    return loop ? handedToScript(openEndingBeatPatternDialog(*loop, pass, itemId)) : nullptr;
}

}  // namespace orvanta
