/*
 * Carries out the songs screen's create, rename and delete through the song repository, and
 * removes the audio files a deleted song leaves behind. Each request slot wraps an operation in
 * report, which turns an exception into a severe log and an operationFailed message, and hands it
 * to spawnGuarded without waiting. The services are functions called at each step, so the
 * repository and storage are fetched per operation.
 */
#include "features/songs/songs_screen_controller.h"

#include "app/registry/registry.h"
#include "app/state/active_editor_item.h"
#include "app/state/file_entries.h"
#include "app/state/library_entries.h"
#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"

#include <QPointer>
#include <QUuid>

namespace orvanta {

namespace {

const Logger log("SongsScreenController");

// Started without waiting; a failure is logged with its own message and never retried.
QCoro::Task<void> deleteFileLogged(std::shared_ptr<LinkedAudioFileStorage> storage, QString path, QString failure) {
    try {
        // The storage and path are by-value parameters, so the coroutine frame keeps them while it
        // is suspended after the caller has returned.
        auto deleting = storage->deleteFromStorage(path);
        co_await std::move(deleting);
    } catch (const std::exception& error) {
        log.warning(failure, error);
    }
}

void deleteCustomCueFiles(const std::shared_ptr<LinkedAudioFileStorage>& storage, const std::vector<SongEvent>& events) {
    for (const auto& event : events) {
        // Only events whose cue is a custom file with a path set own a file; built-in cues and
        // cues without a path are skipped.
        if (!event.audioCue || event.audioCue->type != AudioCueType::customFile || !event.audioCue->customFilePath)
            continue;
        // Each file gets its own spawned task, so one failing delete does not stop the others.
        spawnGuarded(deleteFileLogged(storage, *event.audioCue->customFilePath,
                                      QStringLiteral("Failed to delete custom cue file on song delete.")));
    }
}

}  // namespace

SongsScreenController::SongsScreenController(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {}

QCoro::Task<QString> SongsScreenController::createSong(QString title) {
    Song song;
    // An empty newUuid or now falls back to a random UUID without braces and the current local
    // time; the registry provider passes {} for both.
    song.id = services_.newUuid ? services_.newUuid() : QUuid::createUuid().toString(QUuid::WithoutBraces);
    song.title = std::move(title);
    song.createdAt = services_.now ? services_.now() : QDateTime::currentDateTime();
    song.startBpm = 120;
    song.beatsPerBar = 4;
    song.beatUnit = 4;
    song.countInBars = 2;
    song.endBar = 32;
    // The id is copied before the song is moved into saveSong, because the moved-from song.id can
    // no longer be relied on.
    const QString id = song.id;
    const std::shared_ptr<SongRepository> songs = services_.songRepository();
    auto saving = songs->saveSong(std::move(song));
    co_await std::move(saving);
    // Regeneration starts only after the save completes; a failed save throws first, so no beatmap
    // is made and no id is returned.
    auto regenerating = songs->regenerateBeatmap(id);
    co_await std::move(regenerating);
    co_return id;
}

QCoro::Task<void> SongsScreenController::renameSong(QString id, QString title) {
    const QString trimmed = title.trimmed();
    // songRenamed fires before the write, so listeners update at once even if the repository then
    // fails.
    emit songRenamed(id, trimmed);
    const std::shared_ptr<SongRepository> songs = services_.songRepository();
    auto renaming = songs->renameSong(id, trimmed);
    co_await std::move(renaming);
}

QCoro::Task<void> SongsScreenController::deleteSong(QString id) {
    emit songDeleted(id);
    const std::shared_ptr<SongRepository> songs = services_.songRepository();
    // The song is loaded before it is deleted, because its file paths are still needed after the
    // rows are gone.
    auto loading = songs->getSongById(id);
    const std::optional<Song> song = co_await std::move(loading);
    auto deleting = songs->deleteSong(id);
    co_await std::move(deleting);
    // Only now that the rows are gone: a failed delete leaves every file in place.
    if (song) cleanupSongAudioFiles(*song);
}

void SongsScreenController::cleanupSongAudioFiles(const Song& song) {
    const std::shared_ptr<LinkedAudioFileStorage> storage = services_.linkedAudioFileStorage();
    if (song.linkedAudio)
        spawnGuarded(deleteFileLogged(storage, song.linkedAudio->filePath,
                                      QStringLiteral("Failed to delete linked audio on song delete.")));
    deleteCustomCueFiles(storage, song.songEvents);
    // Cue files can also sit in each loop's alternative endings, so those event lists are cleaned
    // the same way.
    for (const auto& loop : song.loops)
        for (const auto& ending : loop.alternativeEndings) deleteCustomCueFiles(storage, ending.songEvents);
}

QCoro::Task<void> SongsScreenController::report(QCoro::Task<void> operation) {
    // The QPointer shows whether the controller was destroyed while the operation was suspended,
    // so no signal is emitted on a deleted object.
    QPointer<SongsScreenController> self(this);
    try {
        co_await std::move(operation);
    } catch (const std::exception& error) {
        log.severe(QStringLiteral("Save failed."), error);
        if (self) emit self->operationFailed(QStringLiteral("Save failed: ") + errorText(error));
    }
}

QCoro::Task<void> SongsScreenController::deleteAndClearActive(QString id) {
    auto deleting = deleteSong(id);
    co_await std::move(deleting);
    // Runs only after a successful delete, and clears the editor only when both hooks are set and
    // the open song's id matches.
    if (services_.activeEditorSongId && services_.activeEditorSongId() == id && services_.clearActiveEditorSong)
        services_.clearActiveEditorSong();
}

QCoro::Task<void> SongsScreenController::createOnly(QString title) {
    auto creating = createSong(std::move(title));
    co_await std::move(creating);
}

void SongsScreenController::requestCreate(const QString& title) { spawnGuarded(report(createOnly(title))); }

void SongsScreenController::requestRename(const QString& id, const QString& title) {
    spawnGuarded(report(renameSong(id, title)));
}

void SongsScreenController::requestDelete(const QString& id) { spawnGuarded(report(deleteAndClearActive(id))); }

const Provider<SongsScreenController> songsScreenControllerProvider{
    QStringLiteral("songsScreenControllerProvider"), [](Registry& registry) {
        Registry* r = &registry;
        // Held weakly, so the lambdas neither keep the active editor song alive nor reach it after
        // it is gone.
        std::weak_ptr<ActiveEditorSong> active = registry.get(activeEditorSongProvider);
        return std::make_shared<SongsScreenController>(SongsScreenController::Services{
            .songRepository = [r] { return r->get(songRepositoryProvider); },
            .linkedAudioFileStorage = [r] { return r->get(linkedAudioFileStorageProvider); },
            .newUuid = {},
            .now = {},
            .activeEditorSongId = [active]() -> std::optional<QString> {
                const auto song = active.lock();
                // No active-song object, or one holding no value, both mean nothing is open.
                if (!song || !song->value()) return std::nullopt;
                return song->value()->id;
            },
            .clearActiveEditorSong = [active] {
                if (const auto song = active.lock()) song->clear();
            },
        });
    }};

}  // namespace orvanta
