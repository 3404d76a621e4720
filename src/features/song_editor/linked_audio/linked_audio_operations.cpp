/*
 * Runs the attach, replace and remove actions of the backing file, with one busy flag shared by
 * all three. Attach and replace share pickAndApply, which picks a file, then imports a copy, then
 * swaps it into the target. After each await it checks whether the object has gone or the form's
 * song has changed. Old paths are queued on the target for deletion and never deleted here.
 */
#include "features/song_editor/linked_audio/linked_audio_operations.h"

#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"
#include "core/files/linked_audio_file_storage.h"
#include "core/files/linked_audio_import_service.h"
#include "core/files/linked_audio_picker.h"
#include "core/logging/logger.h"
#include "features/song_editor/song_editor_item_target.h"

#include <QCoro/QCoroTask>

namespace orvanta {

namespace {

const Logger log("_SongEditorFormState");

// The path is passed by value so the spawned task owns it. A failed deletion is only logged.
QCoro::Task<void> deleteOrphanedCopy(LinkedAudioFileStorage& storage, QString path) {
    try {
        co_await storage.deleteFromStorage(std::move(path));
    } catch (const std::exception& error) {
        log.warning(QStringLiteral("Failed to delete an unused linked audio copy."), error);
    }
}

}  // namespace

LinkedAudioOperations::LinkedAudioOperations(Services services, QObject* parent)
    : QObject(parent), services_(services) {}

LinkedAudioOperations::~LinkedAudioOperations() = default;

// Emits only on a real change, so repeated clears signal once.
void LinkedAudioOperations::setBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    emit busyChanged();
}

void LinkedAudioOperations::attach() {
    if (busy_) return;
    spawnGuarded(attachNow());
}

void LinkedAudioOperations::replace() {
    if (busy_) return;
    spawnGuarded(replaceNow());
}

QCoro::Task<void> LinkedAudioOperations::attachNow() { return pickAndApply(false); }
QCoro::Task<void> LinkedAudioOperations::replaceNow() { return pickAndApply(true); }

// The busy check is repeated for direct callers of the awaitable forms. Busy stays set through the
// pick and the import, so a second press is ignored.
QCoro::Task<void> LinkedAudioOperations::pickAndApply(bool replacing) {
    if (busy_) co_return;
    setBusy(true);
    const std::weak_ptr<bool> alive = alive_;
    // The services outlive this object only as far as the registry does; take them by value.
    LinkedAudioFileStorage& storage = services_.storage;
    LinkedAudioImportService& importer = services_.importer;
    // The form may show another song by the time the file is copied; it is then not this song's.
    const QString songId = services_.target.draftSong().id;
    // songId is captured before any await. alive is a local weak copy, so the lambda can be called
    // after this object is gone.
    const auto formMoved = [&] { return alive.expired() || services_.target.draftSong().id != songId; };
    try {
        const auto picked = co_await services_.picker.pickAudioFile();
        if (formMoved()) {
            // setBusy is skipped once this object is destroyed.
            if (!alive.expired()) setBusy(false);
            co_return;
        }
        // A cancelled pick only clears busy.
        if (!picked) {
            setBusy(false);
            co_return;
        }
        const PickedLinkedAudioFile copy = co_await importer.importPickedAudioFile(*picked);
        if (formMoved()) {
            // The copy exists on disk but no song will name it, so it is deleted at once.
            spawnGuarded(deleteOrphanedCopy(storage, copy.path));
            if (!alive.expired()) setBusy(false);
            co_return;
        }
        SongEditorItemTarget& target = services_.target;
        const std::optional<LinkedAudioFile> previous = target.linkedAudio();
        // Other fields keep LinkedAudioFile's defaults unless the current file's settings are
        // carried over.
        LinkedAudioFile next{.filePath = copy.path, .displayName = copy.name};
        if (replacing && previous) {
            next.offsetMilliseconds = previous->offsetMilliseconds;
            next.volumePercent = previous->volumePercent;
            next.playInLiveMode = previous->playInLiveMode;
        }
        // An attach over a file (the buttons never offer it) must not strand the old copy either.
        if (previous && !previous->filePath.isEmpty() && previous->filePath != copy.path)
            target.queueFileDeletion(previous->filePath);
        // The target gets the new file before busy clears.
        target.replaceLinkedAudio(next);
        setBusy(false);
    } catch (const std::exception& error) {
        log.warning(QStringLiteral("Failed to import linked audio file."), error);
        if (alive.expired()) co_return;
        setBusy(false);
        emit transientMessage(QStringLiteral("Import failed: ") + errorText(error));
    }
}

// The target is cleared before the old path is queued. With no file, this only hands the target an
// empty value.
void LinkedAudioOperations::remove() {
    if (busy_) return;
    SongEditorItemTarget& target = services_.target;
    const std::optional<LinkedAudioFile> previous = target.linkedAudio();
    target.replaceLinkedAudio(std::nullopt);
    if (previous && !previous->filePath.isEmpty()) target.queueFileDeletion(previous->filePath);
}

}  // namespace orvanta
