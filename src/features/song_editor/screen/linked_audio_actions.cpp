/*
 * Gives QML one form's linked-audio Attach, Replace and Remove by forwarding each to a
 * LinkedAudioOperations that is a direct child of the form. setForm finds that child, or builds
 * one from the form's registry, and relays its busyChanged and transientMessage signals. Until a
 * form with an item target is set, the actions do nothing. Two of these objects set to the same
 * form share one operations object and its running import.
 */
#include "features/song_editor/screen/linked_audio_actions.h"

#include "app/registry/registry.h"
#include "app/state/file_entries.h"
#include "core/logging/logger.h"
#include "features/song_editor/screen/song_editor_form_target.h"
#include "features/song_editor/song_editor_item_target.h"

namespace orvanta {

namespace {
const Logger log("LinkedAudioActions");
}

LinkedAudioActions::LinkedAudioActions(QObject* parent) : QObject(parent) {}

// The operations stay with the form, not with this section object: an import that ends after
// the section was rebuilt still reaches the form.
LinkedAudioActions::~LinkedAudioActions() = default;

void LinkedAudioActions::setForm(QObject* form) {
    if (form == form_) return;
    // Only this object's own connections are cut, so the operations object stays with the old form
    // and can keep running there.
    if (operations_) disconnect(operations_, nullptr, this, nullptr);
    operations_ = nullptr;
    form_ = form;
    if (SongEditorItemTarget* target = songEditorFormTarget(form)) {
        // Reusing the existing child lets a rebuilt section pick up an import that is already
        // under way instead of starting a second one.
        operations_ = form->findChild<LinkedAudioOperations*>(QString(), Qt::FindDirectChildrenOnly);
        if (!operations_) {
            Registry& registry = target->registry();
            operations_ = new LinkedAudioOperations(
                {*target, registry.read(linkedAudioPickerProvider), registry.read(linkedAudioImportServiceProvider),
                 registry.read(linkedAudioFileStorageProvider)},
                form);
        }
        connect(operations_, &LinkedAudioOperations::busyChanged, this, &LinkedAudioActions::busyChanged);
        connect(operations_, &LinkedAudioOperations::transientMessage, this, &LinkedAudioActions::transientMessage);
    } else if (form) {
        log.warning(QStringLiteral("The linked-audio actions were given an object that is no song editor form."));
    }
    emit formChanged();
    // busy now reads another operations object, or none, so it is announced as changed as well.
    emit busyChanged();
}

void LinkedAudioActions::attach() {
    if (operations_) operations_->attach();
}

void LinkedAudioActions::replace() {
    if (operations_) operations_->replace();
}

void LinkedAudioActions::remove() {
    if (operations_) operations_->remove();
}

}  // namespace orvanta
