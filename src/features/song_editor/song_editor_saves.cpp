/*
 * Runs song editor saves as spawned coroutines that outlive the form. Each run stores the details
 * through the controller, regenerates the beatmap, reports its outcome, and deletes the queued
 * files only on success. running_ counts runs in flight, and idle fires when the last one ends. A
 * SongEditorSaveRun ticket lets a caller await one run. drain calls the flushes that forms
 * registered, then waits for idle. The provider hooks drain into the shut-down flushes.
 */
#include "features/song_editor/song_editor_saves.h"

#include "app/registry/registry.h"
#include "app/state/file_entries.h"
#include "app/state/shutdown_flushes.h"
#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"
#include "core/files/linked_audio_file_storage.h"
#include "core/logging/logger.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QPointer>

namespace orvanta {

namespace {

const Logger log(QStringLiteral("SongEditorForm"));

// Through a weak pointer the shut-down list does not keep the saves alive; once they are gone this
// does nothing.
QCoro::Task<void> drainSaves(std::weak_ptr<SongEditorSaves> weak) {
    if (auto saves = weak.lock()) {
        auto draining = saves->drain();
        co_await std::move(draining);
    }
}

}  // namespace

QCoro::Task<void> SongEditorSaveRun::wait() {
    QPointer<SongEditorSaveRun> self(this);
    // Returns at once when the run has already finished; otherwise waits for the finished signal.
    if (self && !self->done_) co_await qCoro(this, &SongEditorSaveRun::finished);
}

void SongEditorSaveRun::finish() {
    // done_ is set before the signal, so a wait begun afterwards does not block.
    done_ = true;
    emit finished();
}

SongEditorSaves::SongEditorSaves(std::shared_ptr<SongEditorController> controller,
                                 std::function<std::shared_ptr<LinkedAudioFileStorage>()> storage)
    : controller_(std::move(controller)), storage_(std::move(storage)) {}

std::shared_ptr<SongEditorSaveRun> SongEditorSaves::start(Request request, Outcome outcome) {
    auto ticket = std::make_shared<SongEditorSaveRun>();
    // Counted before the coroutine starts, so a drain already waiting sees this run.
    ++running_;
    // The run submits its save before start() returns, so saves reach the database in this order.
    spawnGuarded(run(std::move(request), std::move(outcome), ticket));
    return ticket;
}

QCoro::Task<void> SongEditorSaves::run(Request request, Outcome outcome, std::shared_ptr<SongEditorSaveRun> ticket) {
    const QString songId = request.base.id;
    // Built before details is moved, so succeeded receives the song as stored.
    const Song saved = SongEditorController::songWithDetails(request.base, request.details);
    std::optional<QString> failure;
    try {
        auto saving = controller_->saveSongDetails(request.base, std::move(request.details));
        co_await std::move(saving);
        // The beatmap is rebuilt only after the save completes; a throw from either step skips the
        // rest.
        auto rebuilding = controller_->regenerateBeatmap(songId);
        co_await std::move(rebuilding);
    } catch (...) {
        log.warning(request.failureMessage, std::current_exception());
        failure = errorText(std::current_exception());
    }
    if (failure) {
        // The deletions go back with the error so the form can requeue them; no file is deleted.
        if (outcome.failed) outcome.failed(*failure, request.deletions);
    } else {
        if (outcome.succeeded) outcome.succeeded(saved);
        auto deleting = deleteFiles(request.deletions);
        co_await std::move(deleting);
    }
    // The ticket finishes before idle fires, so waiters on this run wake first.
    ticket->finish();
    if (--running_ == 0) emit idle();
}

QCoro::Task<void> SongEditorSaves::deleteFiles(QStringList paths) {
    // With nothing to delete, storage is never resolved.
    if (paths.isEmpty()) co_return;
    std::shared_ptr<LinkedAudioFileStorage> storage;
    try {
        // Storage is looked up only when needed; if that throws, every deletion in this run is
        // skipped.
        storage = storage_();
    } catch (...) {
        log.warning(QStringLiteral("Failed to delete linked audio file."), std::current_exception());
        co_return;
    }
    for (const QString& path : paths) {
        try {
            auto deleting = storage->deleteFromStorage(path);
            co_await std::move(deleting);
        } catch (...) {
            // A failed path is logged and the loop goes on with the rest.
            log.warning(QStringLiteral("Failed to delete linked audio file."), std::current_exception());
        }
    }
}

int SongEditorSaves::addPendingFlush(std::function<void()> flush) {
    // Tokens start at 1 and only increase, so they are never reused.
    const int token = ++nextToken_;
    pendingFlushes_[token] = std::move(flush);
    return token;
}

void SongEditorSaves::removePendingFlush(int token) { pendingFlushes_.erase(token); }

QCoro::Task<void> SongEditorSaves::drain() {
    // A copy: a flush takes itself off the list.
    const auto flushes = pendingFlushes_;
    for (const auto& [token, flush] : flushes) flush();
    QPointer<SongEditorSaves> self(this);
    while (self && self->running_ > 0) co_await qCoro(this, &SongEditorSaves::idle);
}

const Provider<SongEditorSaves> songEditorSavesProvider{
    QStringLiteral("songEditorSavesProvider"), [](Registry& registry) {
        // The registry pointer is captured so linked-audio storage is resolved at deletion time,
        // not at construction.
        Registry* r = &registry;
        auto saves = std::make_shared<SongEditorSaves>(registry.get(songEditorControllerProvider),
                                                       [r] { return r->get(linkedAudioFileStorageProvider); });
        registry.read(shutdownFlushesProvider).add(QStringLiteral("song editor"), [weak = std::weak_ptr(saves)] {
            return drainSaves(weak);
        });
        return saves;
    }};

}  // namespace orvanta
