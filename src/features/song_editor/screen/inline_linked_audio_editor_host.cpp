/*
 * Creates and replaces the inline linked-audio editor model for a form. Setting the form hooks its
 * change signal to refresh(); after componentComplete, setForm and refresh rebuild the model when
 * it is missing or when the draft song's id differs from the model's, and otherwise refresh it in
 * place.
 */
#include "features/song_editor/screen/inline_linked_audio_editor_host.h"

#include "app/registry/registry.h"
#include "app/state/audio_entries.h"
#include "app/state/audio_mixer_controller.h"
#include "app/state/export_entries.h"
#include "app/state/file_entries.h"
#include "app/state/ui_scheduler_entry.h"
#include "features/song_editor/screen/song_editor_form_target.h"
#include "features/song_editor/song_editor_item_target.h"

#include <QMetaMethod>

namespace orvanta {

InlineLinkedAudioEditorHost::InlineLinkedAudioEditorHost(QObject* parent) : QObject(parent) {}

InlineLinkedAudioEditorHost::~InlineLinkedAudioEditorHost() { delete model_.data(); }

void InlineLinkedAudioEditorHost::setForm(QObject* form) {
    if (form == form_) return;
    // The connection to the previous form is dropped before the new one is made.
    disconnect(formChanges_);
    form_ = form;
    // The form model tells of its lists (the linked audio among them) with itemsChanged.
    if (form) {
        const QMetaObject* meta = form->metaObject();
        // The first of these signals that the form has is used, with itemsChanged tried first.
        for (const char* name : {"itemsChanged()", "stateChanged()"}) {
            const int index = meta->indexOfSignal(name);
            if (index < 0) continue;
            formChanges_ = connect(form, meta->method(index), this,
                                   metaObject()->method(metaObject()->indexOfMethod("refresh()")));
            break;
        }
    }
    emit formChanged();
    // Before componentComplete no model is built; componentComplete does it.
    if (complete_) rebuild();
}

void InlineLinkedAudioEditorHost::componentComplete() {
    complete_ = true;
    rebuild();
}

void InlineLinkedAudioEditorHost::refresh() {
    SongEditorItemTarget* target = songEditorFormTarget(form_);
    if (!target) return;
    // A missing model or a different song id means a new model, not a refresh.
    if (!model_ || target->draftSong().id != model_->songId()) {
        rebuild();
        return;
    }
    model_->refresh();
}

void InlineLinkedAudioEditorHost::rebuild() {
    SongEditorItemTarget* target = songEditorFormTarget(form_);
    // With no model and no linked audio, nothing changes and modelChanged is not emitted.
    if (!model_ && !(target && target->linkedAudio())) return;  // nothing shown, nothing to show
    delete model_.data();
    model_ = nullptr;
    if (target && target->linkedAudio()) {
        Registry& registry = target->registry();
        AudioMixerController& mixer = registry.read(audioMixerControllerProvider);
        // The model's parent is the form, so it is deleted with the form; the mixer is captured by
        // reference, so the volume is read afresh on each call.
        model_ = new InlineLinkedAudioEditorModel(
            {*target, registry.read(audioEngineProvider), registry.read(linkedAudioPathRepairServiceProvider),
             registry.read(linkedAudioClipLoaderProvider), registry.read(uiSchedulerProvider),
             [&mixer] { return mixer.state().songVolumePercent; }},
            form_.data());
        model_->start();
    }
    emit modelChanged();
}

}  // namespace orvanta
