#include "features/song_editor/screen/tempo_dialogs.h"

#include "features/song_editor/song_editor_item_target.h"
#include "features/song_editor/song_item_list.h"
#include "features/song_editor/dialogs/tempo_and_pattern_dialog_inputs.h"

#include <QPointer>
#include <QQmlEngine>

namespace orvanta {

namespace {

// The form as its item target; any QObject that also implements the interface serves (the form
// model, a test's fake).
SongEditorItemTarget* targetOf(QObject* form) { return dynamic_cast<SongEditorItemTarget*>(form); }

// Save reaches the form only while it exists: a form gone with its page takes nothing.
template <typename Item>
std::function<void(const Item&)> whileAlive(QObject* form, std::function<void(const Item&)> apply) {
    return [form = QPointer<QObject>(form), apply = std::move(apply)](const Item& item) {
        if (form) apply(item);
    };
}

template <typename Model>
Model* handedToScript(Model* model) {
    QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
    return model;
}

}  // namespace

TempoChangeDialogModel* TempoDialogs::openTempoChange(QObject* form, const QString& itemId) {
    auto* target = targetOf(form);
    if (!target) return nullptr;
    std::optional<SongTempoChange> initial;
    if (!itemId.isEmpty() && !(initial = itemWithId(target->tempoChanges(), itemId))) return nullptr;
    auto inputs = songTempoChangeDialogInputs(*target, std::move(initial));
    inputs.onSaved = whileAlive(form, std::move(inputs.onSaved));
    return handedToScript(new TempoChangeDialogModel(std::move(inputs)));
}

BeatPatternDialogModel* TempoDialogs::openBeatPattern(QObject* form, const QString& itemId) {
    auto* target = targetOf(form);
    if (!target) return nullptr;
    std::optional<SongBarBeatPattern> initial;
    if (!itemId.isEmpty() && !(initial = itemWithId(target->beatPatterns(), itemId))) return nullptr;
    auto inputs = songBeatPatternDialogInputs(*target, std::move(initial));
    inputs.onSaved = whileAlive(form, std::move(inputs.onSaved));
    // The beats per bar are asked while the dialog is open; a form gone meanwhile gives one beat.
    inputs.beatsPerBarAtBar = [form = QPointer<QObject>(form), ask = std::move(inputs.beatsPerBarAtBar)](int bar) {
        return form ? ask(bar) : 1;
    };
    return handedToScript(new BeatPatternDialogModel(std::move(inputs)));
}

}  // namespace orvanta
