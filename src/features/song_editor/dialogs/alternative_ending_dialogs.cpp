/*
 * Builds the item dialogs of one alternative ending. Each opener checks that the loop dialog is
 * open and that the edited item exists, then asks the loop dialog for the ending's bar limit and
 * defaults. It hands the dialog model callbacks that write the saved item back into the loop
 * dialog. The callbacks hold the loop dialog through a QPointer, so a Save after the loop dialog
 * is gone writes nothing back.
 */
#include "features/song_editor/dialogs/alternative_ending_dialogs.h"

#include "app/registry/registry.h"
#include "app/state/audio_entries.h"
#include "app/state/audio_mixer_controller.h"
#include "app/state/file_entries.h"
#include "features/song_editor/dialogs/beat_pattern_dialog_model.h"
#include "features/song_editor/dialogs/loop_dialog_model.h"
#include "features/song_editor/dialogs/song_event_dialog_model.h"
#include "features/song_editor/dialogs/tempo_change_dialog_model.h"
#include "features/song_editor/song_editor_controller.h"
#include "features/song_editor/song_editor_item_target.h"

#include <QPointer>

#include <memory>

namespace orvanta {

namespace {

// The edited item, or none when adding; false when an edit names no item of the ending.
template <typename Item>
bool findEdited(const QString& itemId, std::optional<Item> found, std::optional<Item>& edited) {
    // An empty id means adding: edited stays empty and the open goes ahead.
    if (itemId.isEmpty()) return true;
    edited = std::move(found);
    return edited.has_value();
}

template <typename Item>
std::optional<int> barOf(const std::optional<Item>& item) {
    // When adding, no bar is passed to endingDialogInputs.
    return item ? std::optional(item->barIndex) : std::nullopt;
}

}  // namespace

TempoChangeDialogModel* openEndingTempoChangeDialog(LoopDialogModel& loop, int pass, const QString& itemId) {
    std::optional<SongTempoChange> edited;
    // closed() is tested first, so a closed loop dialog is never asked for the item.
    if (loop.closed() || !findEdited(itemId, loop.endingTempoChange(pass, itemId), edited)) return nullptr;
    const auto inputs = loop.endingDialogInputs(pass, barOf(edited));
    if (!inputs) return nullptr;
    const SongEditorController* controller = &loop.controller();
    return new TempoChangeDialogModel({
        .initialValue = std::move(edited),
        .defaultBpm = inputs->defaults.bpm,
        .defaultBeatsPerBar = inputs->defaults.beatsPerBar,
        .defaultBeatUnit = inputs->defaults.beatUnit,
        .maximumBarIndex = inputs->maximumBarIndex,
        .createTempoChange = [controller](const auto& args) { return controller->createTempoChange(args); },
        .onSaved = [loop = QPointer(&loop), pass, itemId](const SongTempoChange& change) {
            // pass and itemId are copied into the callback, so applyTempoChange gets the same pass
            // and id the dialog was opened for.
            if (loop) loop->applyTempoChange(pass, itemId, change);
        },
    });
}

BeatPatternDialogModel* openEndingBeatPatternDialog(LoopDialogModel& loop, int pass, const QString& itemId) {
    std::optional<SongBarBeatPattern> edited;
    if (loop.closed() || !findEdited(itemId, loop.endingBeatPattern(pass, itemId), edited)) return nullptr;
    // This is not const, unlike in the other openers, so beatsPerBarAtBar can be moved into the
    // dialog's inputs.
    auto inputs = loop.endingDialogInputs(pass, barOf(edited));
    if (!inputs) return nullptr;
    const SongEditorController* controller = &loop.controller();
    return new BeatPatternDialogModel({
        .initialValue = std::move(edited),
        .maximumBarIndex = inputs->maximumBarIndex,
        .createBeatPattern = [controller](const auto& args) { return controller->createBeatPattern(args); },
        .beatsPerBarAtBar = std::move(inputs->beatsPerBarAtBar),
        .onSaved = [loop = QPointer(&loop), pass, itemId](const SongBarBeatPattern& pattern) {
            if (loop) loop->applyBeatPattern(pass, itemId, pattern);
        },
    });
}

SongEventDialogModel* openEndingSongEventDialog(LoopDialogModel& loop, int pass, const QString& itemId) {
    std::optional<SongEvent> edited;
    if (loop.closed() || !findEdited(itemId, loop.endingSongEvent(pass, itemId), edited)) return nullptr;
    const auto inputs = loop.endingDialogInputs(pass, barOf(edited));
    SongEditorItemTarget* target = loop.target();
    // The event dialog needs the form's registry for its audio services, so a missing target also
    // stops the open here.
    if (!inputs || !target) return nullptr;
    Registry& registry = target->registry();
    LinkedAudioFileStorage& storage = registry.read(linkedAudioFileStorageProvider);
    const SongEditorController* controller = &loop.controller();
    // Save runs inside the dialog's own call, so the model it reads its kept copy from is alive.
    auto self = std::make_shared<QPointer<SongEventDialogModel>>();
    SongEventDialogModel::Services services{
        .engine = registry.read(audioEngineProvider),
        .picker = registry.read(linkedAudioPickerProvider),
        .importer = registry.read(linkedAudioImportServiceProvider),
        .storage = storage,
        .previewVolume = registry.read(audioMixerControllerProvider).cueVolumeFactor(),
        .maximumBarIndex = inputs->maximumBarIndex,
        .createSongEvent = [controller](SongEditorController::SongEventArgs args) {
            return controller->createSongEvent(std::move(args));
        },
        .onSaved = [loop = QPointer(&loop), pass, itemId, self, &storage](const SongEvent& event) {
            // The kept copy is read at Save time, since the import it names can happen while the
            // dialog is open. A model that is already gone gives none.
            const auto copy = *self ? (*self)->keptImportedCopy() : std::nullopt;
            if (loop) {
                loop->applySongEvent(pass, itemId, event, copy);
            } else if (copy) {
                LoopDialogModel::deleteOrphanedCopy(storage, *copy);  // the loop dialog is gone
            }
        },
    };
    auto* model = new SongEventDialogModel(std::move(services), std::move(edited));
    *self = model;
    model->start();
    // self holds only a QPointer, so it does not keep the model alive.
    return model;
}

}  // namespace orvanta
