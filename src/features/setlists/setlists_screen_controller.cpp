/*
 * Turns screen requests into changes to stored setlists. Each request method wraps an operation
 * coroutine in reportFailures and hands it to spawnGuarded, so a failure becomes a log line and a
 * saveFailed signal. Every operation except createSetlist first takes a turn on that setlist's
 * AsyncSerialGate from gateFor, then loads the whole setlist, changes a copy and saves it. Item
 * and step edits go through saveUpdatedItem with a transform. After a step is replaced or removed,
 * or its setlist is deleted, the step's custom audio file is deleted in the background unless the
 * stored setlist still names it.
 */
#include "features/setlists/setlists_screen_controller.h"

#include "app/registry/registry.h"
#include "app/state/file_entries.h"
#include "app/state/library_entries.h"
#include "core/async/async_guard.h"
#include "core/async/async_serial_gate.h"
#include "core/errors/orvanta_error.h"
#include "core/files/linked_audio_file_storage.h"
#include "core/logging/logger.h"
#include "core/repositories/setlist_repository.h"

#include <QUuid>

#include <algorithm>

namespace orvanta {

namespace {

// One logger for the file, used for failed saves and failed file deletions.
const Logger log("SetlistsScreenController");

// Moves by removing and then inserting, so target indexes the shortened list. For example,
// [A,B,C,D] with source 0 and target 2 becomes [B,C,D] and then [B,C,A,D]. Both indexes are
// checked against the original size before anything moves, so a bad index throws and leaves the
// list untouched.
template <typename T>
void moveElement(std::vector<T>& list, int target, int source) {
    const int size = static_cast<int>(list.size());
    const QString rangeMessage = QStringLiteral("Index out of range (length %1)").arg(size);
    if (source < 0 || source >= size) throw ArgumentError("sourceIndex", rangeMessage, source);
    if (target < 0 || target >= size) throw ArgumentError("targetIndex", rangeMessage, target);
    T element = std::move(list[static_cast<std::size_t>(source)]);
    list.erase(list.begin() + source);
    list.insert(list.begin() + target, std::move(element));
}

// Yields a path only for a custom-file cue with a non-empty path. Every other step, including a
// custom cue with no path yet, yields nullopt and so never leads to a deletion.
std::optional<QString> customFileOf(const SetlistTransitionStep& step) {
    if (!step.audioCue || step.audioCue->type != AudioCueType::customFile) return std::nullopt;
    const auto& path = step.audioCue->customFilePath;
    if (!path || path->isEmpty()) return std::nullopt;
    return path;
}

// True when any step of any item has a custom-file cue with exactly this path; a step without one
// compares as nullopt and never matches.
bool setlistNames(const Setlist& setlist, const QString& path) {
    for (const auto& item : setlist.items) {
        for (const auto& step : item.transitionSteps) {
            if (customFileOf(step) == path) return true;
        }
    }
    return false;
}

// The path is taken by value so the coroutine frame owns its copy across the suspension. A failed
// deletion is logged and swallowed, so it cannot fail a save that has already been stored.
QCoro::Task<void> deleteQuietly(LinkedAudioFileStorage& storage, QString path) {
    try {
        co_await storage.deleteFromStorage(std::move(path));
    } catch (const std::exception& error) {
        log.warning(QStringLiteral("Failed to delete custom cue file on transition step cleanup."), error);
    }
}

}  // namespace

// An empty id generator is replaced by a brace-less QUuid string, and an empty clock by the
// current local time.
SetlistsScreenController::SetlistsScreenController(SetlistRepository& setlists, LinkedAudioFileStorage& storage,
                                                   IdGenerator ids, LocalClock clock, QObject* parent)
    : QObject(parent), setlists_(setlists), storage_(storage),
      ids_(ids ? std::move(ids) : [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); }),
      clock_(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); }) {}

// Defined here, where AsyncSerialGate is a complete type, because the header only forward-declares
// it and the unique_ptr map must destroy gates.
SetlistsScreenController::~SetlistsScreenController() = default;

// Creates a gate on first use of an id and keeps it in the map afterwards. Later operations on
// that id therefore queue on the same gate.
AsyncSerialGate& SetlistsScreenController::gateFor(const QString& setlistId) {
    auto& gate = gates_[setlistId];
    if (!gate) gate = std::make_unique<AsyncSerialGate>();
    return *gate;
}

// A nullopt stillStored means nothing remains, so any custom file is deleted. Otherwise the file
// is kept while any step of the reloaded setlist still names it, for example a step whose edit
// kept the same path. The deletion is spawned and never awaited.
void SetlistsScreenController::cleanupStepFile(const SetlistTransitionStep& step,
                                               const std::optional<Setlist>& stillStored) {
    const auto path = customFileOf(step);
    if (!path || (stillStored && setlistNames(*stillStored, *path))) return;
    spawnGuarded(deleteQuietly(storage_, *path));
}

QCoro::Task<void> SetlistsScreenController::createSetlist(QString name) {
    // A new setlist gets a fresh id, the trimmed name ("  Gig " becomes "Gig"), the clock's time
    // and no items. It takes no gate because no earlier operation can have its id.
    Setlist setlist{ids_(), name.trimmed(), clock_(), {}};
    co_await setlists_.saveSetlist(std::move(setlist));
}

QCoro::Task<void> SetlistsScreenController::renameSetlist(QString setlistId, QString name) {
    // The turn is kept for the rest of the coroutine, so the load below runs only after every
    // earlier queued change to this setlist.
    auto turn = co_await gateFor(setlistId).acquire();
    const Setlist stored = co_await setlists_.loadSetlist(setlistId);
    Setlist next = stored.copyWith({.title = name.trimmed()});  // named: a temporary inside co_await is destroyed twice by gcc 12
    co_await setlists_.saveSetlist(std::move(next));
}

// Loads before deleting so the steps' files are known. Files are cleaned up only after the delete
// succeeds, and with nullopt, so every custom file the setlist named is deleted. If the load
// throws, nothing is deleted.
QCoro::Task<void> SetlistsScreenController::deleteSetlist(QString setlistId) {
    auto turn = co_await gateFor(setlistId).acquire();
    const Setlist stored = co_await setlists_.loadSetlist(setlistId);
    co_await setlists_.deleteSetlist(setlistId);
    for (const auto& item : stored.items) {
        for (const auto& step : item.transitionSteps) cleanupStepFile(step, std::nullopt);
    }
}

QCoro::Task<void> SetlistsScreenController::addSongToSetlist(QString setlistId, QString songId, QString songTitle) {
    auto turn = co_await gateFor(setlistId).acquire();
    const Setlist stored = co_await setlists_.loadSetlist(setlistId);
    auto items = stored.items;
    // The new item goes at the end with a fresh id, both playback flags on and no steps.
    items.push_back(SetlistItem{ids_(), songId, songTitle, true, true, {}});
    Setlist next = stored.copyWith({.items = std::move(items)});
    co_await setlists_.saveSetlist(std::move(next));
}

QCoro::Task<void> SetlistsScreenController::moveSetlistItem(QString setlistId, int target, int source) {
    auto turn = co_await gateFor(setlistId).acquire();
    const Setlist stored = co_await setlists_.loadSetlist(setlistId);
    auto items = stored.items;
    moveElement(items, target, source);
    Setlist next = stored.copyWith({.items = std::move(items)});
    co_await setlists_.saveSetlist(std::move(next));
}

// Only the sign of direction counts: negative moves up, while zero or positive moves down. For
// example, the first item with direction -1 gets target -1, and the coroutine returns without
// saving.
QCoro::Task<void> SetlistsScreenController::moveSetlistItemBy(QString setlistId, QString itemId, int direction) {
    auto turn = co_await gateFor(setlistId).acquire();
    const Setlist stored = co_await setlists_.loadSetlist(setlistId);
    auto items = stored.items;
    const auto it = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.id == itemId; });
    // An unknown item id throws before anything is saved.
    if (it == items.end()) throw StateError(QStringLiteral("Setlist item not found: ") + itemId);
    const int source = static_cast<int>(it - items.begin());
    const int target = source + (direction < 0 ? -1 : 1);
    if (target < 0 || target >= static_cast<int>(items.size())) co_return;
    moveElement(items, target, source);
    Setlist next = stored.copyWith({.items = std::move(items)});
    co_await setlists_.saveSetlist(std::move(next));
}

// Takes no turn of its own, so callers must already hold the setlist's gate. The transform is
// applied to every item whose id matches; when none matches, a StateError is thrown and nothing is
// saved.
QCoro::Task<void> SetlistsScreenController::saveUpdatedItem(const QString& setlistId, const QString& itemId,
                                                            ItemTransform transform) {
    const Setlist stored = co_await setlists_.loadSetlist(setlistId);
    auto items = stored.items;
    bool found = false;
    for (auto& item : items) {
        if (item.id != itemId) continue;
        item = transform(item);
        found = true;
    }
    if (!found) throw StateError(QStringLiteral("Setlist item not found: ") + itemId);
    Setlist next = stored.copyWith({.items = std::move(items)});
    co_await setlists_.saveSetlist(std::move(next));
}

QCoro::Task<void> SetlistsScreenController::updateSetlistItemPlaybackFlags(QString setlistId, QString itemId,
                                                                           std::optional<bool> playbackEnabled,
                                                                           std::optional<bool> playAttachedAudio) {
    auto turn = co_await gateFor(setlistId).acquire();
    // The optionals are captured by value into the transform. requestSetPlaybackEnabled and
    // requestSetPlayAttachedAudio each pass one flag and nullopt for the other.
    ItemTransform transform = [=](const SetlistItem& item) {
        return item.copyWith({.playbackEnabled = playbackEnabled, .playAttachedAudio = playAttachedAudio});
    };
    co_await saveUpdatedItem(setlistId, itemId, std::move(transform));
}

SetlistTransitionStep SetlistsScreenController::createTransitionStep(SetlistTransitionStepType type, int value,
                                                                     std::optional<AudioCue> audioCue) const {
    // Only gives the step a fresh id; nothing is stored.
    return SetlistTransitionStep{ids_(), type, value, std::move(audioCue)};
}

QCoro::Task<void> SetlistsScreenController::addTransitionStep(QString setlistId, QString itemId,
                                                              SetlistTransitionStep step) {
    auto turn = co_await gateFor(setlistId).acquire();
    ItemTransform transform = [step](const SetlistItem& item) {
        auto steps = item.transitionSteps;
        steps.push_back(step);
        return item.copyWith({.transitionSteps = std::move(steps)});
    };
    co_await saveUpdatedItem(setlistId, itemId, std::move(transform));
}

QCoro::Task<void> SetlistsScreenController::updateTransitionStep(QString setlistId, QString itemId,
                                                                 SetlistTransitionStep step) {
    auto turn = co_await gateFor(setlistId).acquire();
    std::vector<SetlistTransitionStep> replaced;
    // `replaced` is captured by reference and read only after saveUpdatedItem has finished, so it
    // then holds the pre-edit copies of the matched steps.
    ItemTransform transform = [step, &replaced](const SetlistItem& item) {
        auto steps = item.transitionSteps;
        for (auto& s : steps) {
            if (s.id != step.id) continue;
            replaced.push_back(s);
            s = step;
        }
        return item.copyWith({.transitionSteps = std::move(steps)});
    };
    co_await saveUpdatedItem(setlistId, itemId, std::move(transform));
    // No step had the id: the item was saved unchanged and no file is touched.
    if (replaced.empty()) co_return;
    // Reloads after the save so that a file the new version still uses is kept. Editing only a
    // custom-file step's value, for example, leaves its file in place.
    const std::optional<Setlist> stored = co_await setlists_.loadSetlist(setlistId);
    for (const auto& old : replaced) cleanupStepFile(old, stored);
}

QCoro::Task<void> SetlistsScreenController::removeTransitionStep(QString setlistId, QString itemId, QString stepId) {
    auto turn = co_await gateFor(setlistId).acquire();
    std::vector<SetlistTransitionStep> removed;
    ItemTransform transform = [stepId, &removed](const SetlistItem& item) {
        std::vector<SetlistTransitionStep> kept;
        // Splits the item's steps by id; matches go to `removed`, which is read after the save.
        for (const auto& s : item.transitionSteps) (s.id == stepId ? removed : kept).push_back(s);
        return item.copyWith({.transitionSteps = std::move(kept)});
    };
    co_await saveUpdatedItem(setlistId, itemId, std::move(transform));
    if (removed.empty()) co_return;
    // The reload keeps the file when another stored step still names the same path.
    const std::optional<Setlist> stored = co_await setlists_.loadSetlist(setlistId);
    cleanupStepFile(removed.front(), stored);
}

QCoro::Task<void> SetlistsScreenController::reorderTransitionStep(QString setlistId, QString itemId, int target,
                                                                  int source) {
    auto turn = co_await gateFor(setlistId).acquire();
    // Out-of-range indexes make moveElement throw ArgumentError inside the transform, and the
    // error propagates out of saveUpdatedItem before anything is saved.
    ItemTransform transform = [=](const SetlistItem& item) {
        auto steps = item.transitionSteps;
        moveElement(steps, target, source);
        return item.copyWith({.transitionSteps = std::move(steps)});
    };
    co_await saveUpdatedItem(setlistId, itemId, std::move(transform));
}

QCoro::Task<void> SetlistsScreenController::moveTransitionStepBy(QString setlistId, QString itemId, QString stepId,
                                                                 int direction) {
    auto turn = co_await gateFor(setlistId).acquire();
    // An unknown step id, or a move past either end, returns the item unchanged, and the setlist
    // is still saved. This differs from moveSetlistItemBy, which throws or returns early.
    ItemTransform transform = [=](const SetlistItem& item) {
        auto steps = item.transitionSteps;
        const auto it = std::find_if(steps.begin(), steps.end(), [&](const auto& s) { return s.id == stepId; });
        if (it == steps.end()) return item;
        const int source = static_cast<int>(it - steps.begin());
        const int target = source + (direction < 0 ? -1 : 1);
        if (target < 0 || target >= static_cast<int>(steps.size())) return item;
        moveElement(steps, target, source);
        return item.copyWith({.transitionSteps = std::move(steps)});
    };
    co_await saveUpdatedItem(setlistId, itemId, std::move(transform));
}

// Awaits the operation and turns any std::exception into a warning log and a saveFailed signal
// carrying errorText. Exceptions not derived from std::exception are not caught here.
QCoro::Task<void> SetlistsScreenController::reportFailures(QCoro::Task<void> operation) {
    try {
        co_await std::move(operation);
    } catch (const std::exception& error) {
        log.warning(QStringLiteral("Save failed."), error);
        emit saveFailed(QStringLiteral("Save failed: ") + errorText(error));
    }
}

// The wrapped task is spawned, not awaited, so every request method returns at once.
void SetlistsScreenController::launch(QCoro::Task<void> operation) { spawnGuarded(reportFailures(std::move(operation))); }

void SetlistsScreenController::requestCreateSetlist(const QString& name) { launch(createSetlist(name)); }
void SetlistsScreenController::requestRenameSetlist(const QString& setlistId, const QString& name) {
    launch(renameSetlist(setlistId, name));
}
void SetlistsScreenController::requestDeleteSetlist(const QString& setlistId) { launch(deleteSetlist(setlistId)); }
void SetlistsScreenController::requestAddSong(const QString& setlistId, const QString& songId,
                                              const QString& songTitle) {
    launch(addSongToSetlist(setlistId, songId, songTitle));
}
void SetlistsScreenController::requestMoveItem(const QString& setlistId, const QString& itemId, int direction) {
    launch(moveSetlistItemBy(setlistId, itemId, direction));
}
void SetlistsScreenController::requestSetPlaybackEnabled(const QString& setlistId, const QString& itemId,
                                                         bool enabled) {
    launch(updateSetlistItemPlaybackFlags(setlistId, itemId, enabled, std::nullopt));
}
void SetlistsScreenController::requestSetPlayAttachedAudio(const QString& setlistId, const QString& itemId,
                                                           bool enabled) {
    launch(updateSetlistItemPlaybackFlags(setlistId, itemId, std::nullopt, enabled));
}
void SetlistsScreenController::requestRemoveStep(const QString& setlistId, const QString& itemId,
                                                 const QString& stepId) {
    launch(removeTransitionStep(setlistId, itemId, stepId));
}
void SetlistsScreenController::requestMoveStep(const QString& setlistId, const QString& itemId,
                                               const QString& stepId, int direction) {
    launch(moveTransitionStepBy(setlistId, itemId, stepId, direction));
}

namespace {

// The co_return makes this a coroutine, so the throw is stored in the returned task instead of
// escaping the request method. reportFailures then reports it like any other failed save.
QCoro::Task<void> refuseStep() {
    throw ArgumentError(QStringLiteral("step"), QStringLiteral("Not a transition step"), QString());
    co_return;
}

}  // namespace

void SetlistsScreenController::requestAddStep(const QString& setlistId, const QString& itemId, const QVariant& step) {
    // A QVariant that cannot convert is reported as a failed save. The dialog's submit returns
    // such an empty QVariant when no step was built.
    if (!step.canConvert<SetlistTransitionStep>()) return launch(refuseStep());
    launch(addTransitionStep(setlistId, itemId, step.value<SetlistTransitionStep>()));
}

void SetlistsScreenController::requestUpdateStep(const QString& setlistId, const QString& itemId,
                                                 const QVariant& step) {
    if (!step.canConvert<SetlistTransitionStep>()) return launch(refuseStep());
    launch(updateTransitionStep(setlistId, itemId, step.value<SetlistTransitionStep>()));
}

// Uses the default id generator and clock.
const Provider<SetlistsScreenController> setlistsScreenControllerProvider{
    QStringLiteral("setlistsScreenControllerProvider"), [](Registry& registry) {
        return std::make_shared<SetlistsScreenController>(registry.read(setlistRepositoryProvider),
                                                          registry.read(linkedAudioFileStorageProvider));
    }};

}  // namespace orvanta
