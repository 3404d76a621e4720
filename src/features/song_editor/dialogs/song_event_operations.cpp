/*
 * Opens a song event dialog for a form and writes its result back. openSongEventDialog finds the
 * edited event, gathers the services from the form's registry and wires onSaved to
 * applySongEventResult. That function appends a new event, or replaces the edited one by id after
 * queueing the deletion of a custom cue file the edit no longer names. It then hands the whole
 * list back to the target.
 */
#include "features/song_editor/dialogs/song_event_operations.h"

#include "app/registry/registry.h"
#include "app/state/audio_entries.h"
#include "app/state/audio_mixer_controller.h"
#include "app/state/file_entries.h"
#include "features/song_editor/song_editor_controller.h"
#include "features/song_editor/song_editor_item_target.h"
#include "features/song_editor/dialogs/song_event_dialog_model.h"

#include <QPointer>

#include <algorithm>

namespace orvanta {

std::optional<QString> replacedCustomCueFile(const SongEvent& result, const SongEvent& edited) {
    const auto& before = edited.audioCue;
    // An edited event with no custom path, or an empty one, leaves nothing to delete.
    if (!before || !before->customFilePath || before->customFilePath->isEmpty()) return std::nullopt;
    const auto& after = result.audioCue;
    // Keeping the same path keeps the file. A voice cue replacing a custom cue returns the old
    // path.
    if (after && after->customFilePath == before->customFilePath) return std::nullopt;
    return before->customFilePath;
}

void applySongEventResult(SongEditorItemTarget& target, const std::optional<SongEvent>& edited, const SongEvent& result) {
    std::vector<SongEvent> events = target.songEvents();
    if (!edited) {
        events.push_back(result);
    } else {
        if (const auto replaced = replacedCustomCueFile(result, *edited)) target.queueFileDeletion(*replaced);
        // Matches by id, so each event with that id becomes the result. If none matches, the
        // result is not added.
        std::replace_if(events.begin(), events.end(), [&](const SongEvent& e) { return e.id == edited->id; }, result);
    }
    target.replaceSongEvents(std::move(events));
}

SongEventDialogModel* openSongEventDialog(SongEditorItemTarget& target, QObject* form, const QString& eventId) {
    std::optional<SongEvent> initial;
    if (!eventId.isEmpty()) {
        const auto events = target.songEvents();
        const auto it = std::find_if(events.begin(), events.end(), [&](const SongEvent& e) { return e.id == eventId; });
        // An unknown id opens nothing and returns null.
        if (it == events.end()) return nullptr;
        initial = *it;
    }
    Registry& registry = target.registry();
    auto controller = registry.get(songEditorControllerProvider);
    SongEditorItemTarget* targetPointer = &target;
    // The QPointer becomes null once the form is destroyed, so onSaved then skips writing through
    // the target.
    QPointer<QObject> formGuard(form);
    SongEventDialogModel::Services services{
        .engine = registry.read(audioEngineProvider),
        .picker = registry.read(linkedAudioPickerProvider),
        .importer = registry.read(linkedAudioImportServiceProvider),
        .storage = registry.read(linkedAudioFileStorageProvider),
        .previewVolume = registry.read(audioMixerControllerProvider).cueVolumeFactor(),
        .maximumBarIndex = target.maximumBarIndex(),
        .createSongEvent = [controller](SongEditorController::SongEventArgs args) {
            return controller->createSongEvent(std::move(args));
        },
        .onSaved = [targetPointer, formGuard, initial](const SongEvent& result) {
            if (formGuard) applySongEventResult(*targetPointer, initial, result);
        },
    };
    auto* model = new SongEventDialogModel(std::move(services), std::move(initial));
    // Voice loading starts at once; the dialog does not wait for it.
    model->start();
    return model;
}

}  // namespace orvanta
